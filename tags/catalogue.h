#pragma once

#include "tags/commands.h"

#include <QString>

#include <array>
#include <optional>
#include <span>

namespace orvex {

// One entry of the tag catalogue: the texts a button wraps around the
// selection, and the help topic of its element.
class TTag
{
public:
    TTag(QString openText, QString closeText, QString helpTopic)
        : OpenText(std::move(openText)), CloseText(std::move(closeText)),
          HelpTopic(std::move(helpTopic))
    {
    }

    const QString OpenText;
    const QString CloseText;
    const QString HelpTopic;
};

// One row of the catalogue table: the tool-bar button that carries a tag
// number, its hint, the command bound to its click, and the entry's texts.
struct CatalogueRow
{
    int number;
    const char *button;
    const char *hint;
    CommandId command; // its handler's name, "TagBtnClick" for the generic one
    const char *openText;
    const char *closeText;
    const char *helpTopic;
};

inline constexpr int FirstTagNumber = 1;
inline constexpr int LastTagNumber = 124;

std::span<const CatalogueRow> catalogueRows();
const CatalogueRow *catalogueRow(int number);

// The tool-bar pages, in tab order.
struct ToolBarPage
{
    const char *tabCaption;
    const char *pageName;
    int firstTag;
    int lastTag;
    char ctrlKey; // 0: the page has no key of its own
};

std::span<const ToolBarPage> toolBarPages();

// `Tags`: the catalogue indexed by tag number; numbers without an entry
// (0, 103, beyond the last) give nothing.
class TagCatalogue
{
public:
    void CreateTags();
    const TTag *at(int number) const;
    int count() const;

private:
    std::array<std::optional<TTag>, LastTagNumber + 1> m_tags;
};

} // namespace orvex
