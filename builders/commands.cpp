#include "builders/commands.h"

#include "builders/bodyattributes.h"
#include "builders/buildercontext.h"
#include "builders/elements.h"
#include "builders/mapareas.h"
#include "builders/media.h"
#include "builders/references.h"
#include "tags/commands.h"
#include "ui/dialogs.h"

#include <QAction>

namespace orvex::builders {

namespace {

using Builder = std::function<void(const BuilderContext &)>;

struct ElementCommand
{
    Command command;
    Element element;
};

constexpr ElementCommand ElementCommands[] = {
    {Command::InsertStyle, Element::Style},
    {Command::InsertAnchor, Element::Anchor},
    {Command::InsertSpot, Element::Spot},
    {Command::InsertMap, Element::Map},
    {Command::InsertForm, Element::Form},
    {Command::InsertInput, Element::Input},
    {Command::InsertPassword, Element::Password},
    {Command::InsertCheckBox, Element::Check},
    {Command::InsertSelect, Element::Select},
    {Command::InsertSelectOption, Element::SelectOption},
    {Command::InsertTextArea, Element::TextArea},
    {Command::InsertSubmitButton, Element::Submit},
    {Command::InsertResetButton, Element::Reset},
    {Command::InsertFrame, Element::Frame},
};

struct ColorCommand
{
    Command command;
    ColorDialog dialog;
    const char *attribute;
    MenuItem item; // in the Document menu
};

constexpr ColorCommand ColorCommands[] = {
    {Command::SetBackgroundColor,
     ColorDialog::BGColor,
     " BGCOLOR=",
     {"Background1", "&Background Color"}},
    {Command::SetTextColor, ColorDialog::TextColor, " TEXT=", {"TextColor1", "Text &Color"}},
    {Command::SetLinkColor, ColorDialog::LinkColor, " LINK=", {"LinkColor1", "&Link Color"}},
    {Command::SetActiveLinkColor,
     ColorDialog::ALinkColor,
     " ALINK=",
     {"ALinkColor1", "&Active Link Color"}},
    {Command::SetVisitedLinkColor,
     ColorDialog::VLinkColor,
     " VLINK=",
     {"VLinkColor1", "&Visited Link Color"}},
};

} // namespace

void registerBuilderCommands(CommandTable &table, const BuilderCommandContext &context)
{
    const auto handler = [context](Builder builder) {
        return [context, builder = std::move(builder)] {
            guarded(context.dialogs, [&] {
                builder(BuilderContext{context.currentEditor(), context.dialogs, context.state});
            });
        };
    };
    const auto add = [&table, &handler](Command command, Builder builder) {
        table.add(command, handler(std::move(builder)));
    };
    const auto addWithMenuItem = [&table, &handler](Command command, const MenuItem &item,
                                                    Builder builder) {
        table.add(command, item, handler(std::move(builder)));
    };

    addWithMenuItem(Command::SetTitle, {"Title1", "&Title"}, title);
    for (const ElementCommand &row : ElementCommands) {
        const Element element = row.element;
        add(row.command, [element](const BuilderContext &c) { promptElement(c, element); });
    }
    add(Command::InsertRadioButtons, radioGroup);
    add(Command::InsertBackgroundSound, bgSound);

    add(Command::InsertLink,
        [window = context.referenceDlg](const BuilderContext &c) { insertLink(c, window); });
    add(Command::InsertGraphic, insertImage);
    add(Command::InsertMapArea,
        [window = context.inputDlg](const BuilderContext &c) { insertArea(c, window); });

    for (const ColorCommand &row : ColorCommands) {
        addWithMenuItem(row.command, row.item, [row](const BuilderContext &c) {
            colorAttribute(c, row.dialog, row.attribute);
        });
    }
    addWithMenuItem(Command::SetBackgroundGraphic, {"BackgroundGif1", "Background &Graphic"},
                    backgroundGraphic);
    // The menu item shows the check mark of the page's watermark.
    addWithMenuItem(Command::SetWatermark, {"Watermark1", "&Watermark", "", true},
                    [commands = &table](const BuilderContext &c) {
                        watermark(c, *commands->action(Command::SetWatermark));
                    });
    add(Command::InsertHexColor, hexColor);

    add(Command::InsertVideo, [](const BuilderContext &c) { insertMedia(c, Media::Video); });
    add(Command::InsertAudio, [](const BuilderContext &c) { insertMedia(c, Media::Audio); });
}

} // namespace orvex::builders
