/*
 * Asks web servers whether addresses answer, several at a time, and reports each outcome through
 * answered(). check() queues the addresses and startWaiting() sends them within a total and a
 * per-host limit. replied() either answers or puts the request back in the queue, for a redirect
 * or for a GET in place of HEAD. m_running, m_perHost and m_replies describe the same open
 * requests, so send(), replied() and cancel() change them together.
 */
#include "tools/webcheck.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace orvex::linkcheck {

using namespace Qt::StringLiterals;

namespace {

// Marks a reply as dealt with, because a GET has two signals that lead to replied() and an abort
// emits finished() too.
const char *const AnsweredProperty = "orvexAnswered";

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

WebChecker::WebChecker(QObject *parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this))
{
}

WebChecker::~WebChecker()
{
    cancel();
}

void WebChecker::check(const QStringList &addresses)
{
    for (const QString &address : addresses) {
        const QUrl url(address);
        // The first URL counts as seen, so a redirect back to it is a loop. HEAD is tried first.
        m_waiting.push_back({address, url, {url}, false});
    }
    startWaiting();
    // An empty list starts nothing, so no reply would send this signal.
    if (!isRunning())
        Q_EMIT finished();
}

void WebChecker::cancel()
{
    m_waiting.clear();
    // The list is copied and emptied, and each reply is marked before its abort, because abort()
    // emits finished() at once and so leads back into replied().
    const QList<QNetworkReply *> replies = m_replies;
    m_replies.clear();
    for (QNetworkReply *reply : replies) {
        reply->setProperty(AnsweredProperty, true);
        reply->abort();
        reply->deleteLater();
    }
    m_running = 0;
    m_perHost.clear();
}

// Starts what waits, oldest first, as far as the limits let.
void WebChecker::startWaiting()
{
    for (auto it = m_waiting.begin(); it != m_waiting.end() && m_running < MaxRequests;) {
        // A request whose host is full keeps its place and is passed over, so that a slow host
        // does not hold up the others.
        if (hostLoad(it->url.host()) >= MaxPerHost) {
            ++it;
            continue;
        }
        Request request = std::move(*it);
        it = m_waiting.erase(it);
        send(std::move(request));
    }
}

void WebChecker::send(Request request)
{
    QNetworkRequest ask(request.url);
    // Redirects are followed in replied(), where each hop is queued again under the limits and
    // loops can be noticed.
    ask.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::ManualRedirectPolicy);
    ask.setTransferTimeout(m_timeoutMs);
    ask.setHeader(QNetworkRequest::UserAgentHeader, u"Orvex link check"_s);
    QNetworkReply *reply = request.get ? m_network->get(ask) : m_network->head(ask);
    ++m_running;
    ++m_perHost[request.url.host()];
    m_replies.append(reply);
    if (request.get) {
        // The status is all a GET is for: a body of megabytes is never read.
        connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply, request] {
            if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
                replied(reply, request);
        });
    }
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, request] { replied(reply, request); });
}

void WebChecker::replied(QNetworkReply *reply, Request request)
{
    if (reply->property(AnsweredProperty).toBool())
        return;
    reply->setProperty(AnsweredProperty, true);
    m_replies.removeOne(reply);
    --m_running;
    if (--m_perHost[request.url.host()] <= 0)
        m_perHost.remove(request.url.host());
    // Status, error and location are read before the abort below, which sets an error of its own.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString reason =
        reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().trimmed();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    const QUrl location = QUrl::fromEncoded(reply->rawHeader("Location").trimmed());
    if (reply->isRunning())
        reply->abort();
    reply->deleteLater();

    // Without a status no HTTP answer came. The transfer timeout shows as OperationCanceledError,
    // and replies aborted by cancel() were turned away above. With m_timeoutMs at 2500 the text
    // says 2.5 s.
    if (status == 0) {
        answer(request, {true,
                         error == QNetworkReply::OperationCanceledError
                             ? u"no answer in %1 s"_s.arg(m_timeoutMs / 1000.0)
                             : errorText,
                         {}});
    } else if (isRedirect(status) && location.isValid() && !location.isEmpty()) {
        // A relative Location such as "/new" is completed from the URL just asked. The seen list
        // holds the first URL too: if MaxRedirects were 5, six entries would mean five redirects
        // followed, and the next is refused.
        const QUrl next = request.url.resolved(location);
        if (request.seen.contains(next))
            answer(request, {true, u"redirects in a loop"_s, next.toString()});
        else if (request.seen.size() > MaxRedirects)
            answer(request, {true, u"more than %1 redirects"_s.arg(MaxRedirects), next.toString()});
        else {
            request.url = next;
            request.seen.append(next);
            // Goes to the front, so a check already begun comes before new addresses.
            m_waiting.push_front(std::move(request));
        }
    } else if ((status == 405 || status == 501) && !request.get) {
        request.get = true; // the server does not take HEAD
        m_waiting.push_front(std::move(request));
    } else if (status >= 400) {
        answer(request, {true, u"HTTP %1 %2"_s.arg(status).arg(reason).trimmed(),
                         request.seen.size() > 1 ? request.url.toString() : QString()});
    } else {
        // Any other status below 400 counts as good, even a redirect without a usable Location.
        answer(request,
               {false, QString(), request.seen.size() > 1 ? request.url.toString() : QString()});
    }
    // The place just freed and any request put back above are used before the test for the end.
    startWaiting();
    if (!isRunning())
        Q_EMIT finished();
}

void WebChecker::answer(const Request &request, WebAnswer result)
{
    Q_EMIT answered(request.address, result);
}

} // namespace orvex::linkcheck
