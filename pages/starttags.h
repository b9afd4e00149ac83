#pragma once

// The start tags of a page's text with their attributes, as positions in the
// text: what the builders that edit attributes in place read. Comments and
// the raw text of script and style hold no tags. QtCore only.
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <functional>
#include <vector>

namespace orvex::starttags {

struct Attribute
{
    qsizetype nameStart = 0;
    qsizetype nameEnd = 0;
    qsizetype valueStart = -1; // inside the quotes; -1 without a value
    qsizetype valueEnd = -1;
    QChar quote; // '"', '\'' or none
    qsizetype end = 0;
};

struct StartTag
{
    QString name; // lowered
    qsizetype start = 0;
    qsizetype end = 0;   // after its ">", or the end of the text
    bool closed = false; // by a ">"
    std::vector<Attribute> attributes;
};

// Every start tag of the text outside comments, scripts and styles, in
// order.
void forEachStartTag(QStringView text, const std::function<void(const StartTag &)> &visit);

// The tag's first attribute of the name (given in lower case); null when it
// has none.
const Attribute *attributeNamed(QStringView text, const StartTag &tag, QLatin1StringView lowered);

// An attribute's value with its character references read, blanks around it
// taken off; empty without a value.
QString attributeValue(QStringView text, const Attribute &attribute);

} // namespace orvex::starttags
