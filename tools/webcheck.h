#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <deque>

class QNetworkAccessManager;
class QNetworkReply;

namespace orvex::linkcheck {

// What became of a web address.
struct WebAnswer
{
    bool broken = false;
    QString problem;      // "HTTP 404 Not Found", "no answer in 10 s" ...
    QString redirectedTo; // the last address of the redirects, when there were any
};

// Asks web servers whether addresses lead somewhere: HEAD, then GET when the
// server does not take HEAD; at most 8 requests at once and 2 to one host;
// redirects followed and reported; nothing of a body is read.
class WebChecker : public QObject
{
    Q_OBJECT

public:
    explicit WebChecker(QObject *parent = nullptr);
    ~WebChecker() override;

    static constexpr int MaxRequests = 8;
    static constexpr int MaxPerHost = 2;
    static constexpr int MaxRedirects = 10;

    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    // Each address is asked once; answered() tells each in turn, finished()
    // the end.
    void check(const QStringList &addresses);
    void cancel();
    bool isRunning() const { return m_running > 0 || !m_waiting.empty(); }

Q_SIGNALS:
    void answered(const QString &address, const orvex::linkcheck::WebAnswer &answer);
    void finished();

private:
    struct Request
    {
        QString address; // as given
        QUrl url;        // where it is now, after redirects
        QList<QUrl> seen;
        bool get = false;
    };
    void startWaiting();
    void send(Request request);
    void replied(QNetworkReply *reply, Request request);
    void answer(const Request &request, WebAnswer answer);
    int hostLoad(const QString &host) const { return m_perHost.value(host); }

    QNetworkAccessManager *m_network = nullptr;
    std::deque<Request> m_waiting;
    QHash<QString, int> m_perHost;
    QList<QNetworkReply *> m_replies;
    int m_running = 0;
    int m_timeoutMs = 10000;
};

} // namespace orvex::linkcheck
