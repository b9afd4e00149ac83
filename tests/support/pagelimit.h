#pragma once

#include "documents/docinfo.h"

// Lowers the size limit of the files a document opens for one test, so the
// test needs no file of the real limit's size.
class ScopedPageLimit
{
public:
    explicit ScopedPageLimit(qint64 limit) : m_old(orvex::TDocInfo::MaxFileBytes)
    {
        orvex::TDocInfo::MaxFileBytes = limit;
    }
    ~ScopedPageLimit() { orvex::TDocInfo::MaxFileBytes = m_old; }
    ScopedPageLimit(const ScopedPageLimit &) = delete;
    ScopedPageLimit &operator=(const ScopedPageLimit &) = delete;

private:
    qint64 m_old;
};
