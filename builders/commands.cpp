/*
 * Connects the builder commands to the functions that carry them out. Registration wraps each
 * builder in a handler without arguments and puts it in the CommandTable; when the command runs,
 * the handler makes a new BuilderContext and passes it on. Commands that differ only in their data
 * come from two tables, the others are added one by one. The dialogs, the state and the table
 * itself are used by handlers long after registration, so they must outlive them.
 */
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

// A command that needs no more than promptElement with its element; another of that kind takes one
// more row.
struct ElementCommand
{
    BuilderCommand command;
    Element element;
};

constexpr ElementCommand ElementCommands[] = {
    {BuilderCommand::InsertStyle, Element::Style},
    {BuilderCommand::InsertAnchor, Element::Anchor},
    {BuilderCommand::InsertSpot, Element::Spot},
    {BuilderCommand::InsertMap, Element::Map},
    {BuilderCommand::InsertForm, Element::Form},
    {BuilderCommand::InsertInput, Element::Input},
    {BuilderCommand::InsertPassword, Element::Password},
    {BuilderCommand::InsertCheckBox, Element::Check},
    {BuilderCommand::InsertSelect, Element::Select},
    {BuilderCommand::InsertSelectOption, Element::SelectOption},
    {BuilderCommand::InsertTextArea, Element::TextArea},
    {BuilderCommand::InsertSubmitButton, Element::Submit},
    {BuilderCommand::InsertResetButton, Element::Reset},
    {BuilderCommand::InsertFrame, Element::Frame},
};

struct ColorCommand
{
    BuilderCommand command;
    ColorDialog dialog;
    // Holds the leading blank and the "=", because insertAttribute searches for this exact text
    // and, without a match, puts it straight after "<BODY": " TEXT=" and pure red give <BODY
    // TEXT=FF0000>.
    const char *attribute;
    MenuItem item; // in the Document menu
};

constexpr ColorCommand ColorCommands[] = {
    {BuilderCommand::SetBackgroundColor,
     ColorDialog::BGColor,
     " BGCOLOR=",
     {"Background1", "&Background Color"}},
    {BuilderCommand::SetTextColor, ColorDialog::TextColor, " TEXT=", {"TextColor1", "Text &Color"}},
    {BuilderCommand::SetLinkColor, ColorDialog::LinkColor, " LINK=", {"LinkColor1", "&Link Color"}},
    {BuilderCommand::SetActiveLinkColor,
     ColorDialog::ALinkColor,
     " ALINK=",
     {"ALinkColor1", "&Active Link Color"}},
    {BuilderCommand::SetVisitedLinkColor,
     ColorDialog::VLinkColor,
     " VLINK=",
     {"VLinkColor1", "&Visited Link Color"}},
};

} // namespace

// The enumerator's value is the index, so the names must stand in the order of BuilderCommand.
const char *commandName(BuilderCommand command)
{
    static constexpr const char *Names[] = {
        "Title1Click",     "BackgroundGif1Click", "Watermark1Click",        "Background1Click",
        "TextColor1Click", "LinkColor1Click",     "ALinkColor1Click",       "VLinkColor1Click",
        "StyleBtnClick",   "LinkBtnClick",        "NameBtnClick",           "SpotBtnClick",
        "GIFBtnClick",     "MapBtnClick",         "AreaBtnClick",           "HexColorBtnClick",
        "FormBtnClick",    "InputBtnClick",       "PasswordBtnClick",       "CheckBtnClick",
        "RadioBtnClick",   "SelectBtnClick",      "SelectOptBtnClick",      "TextAreaBtnClick",
        "SubmitBtnClick",  "ResetBtnClick",       "FrameBtnClick",          "BGSoundBtnClick",
        "VideoBtnClick",   "AudioBtnClick",       "UpdateImageSizes1Click",
    };
    // Compares the counts only, 31 names for a last value of 30. A command added after
    // UpdateImageSizes has to take its place in this check, and the order of the names must be
    // kept by hand.
    static_assert(std::size(Names) == std::size_t(BuilderCommand::UpdateImageSizes) + 1,
                  "one name per command");
    return Names[int(command)];
}

void registerBuilderCommands(CommandTable &table, const BuilderCommandContext &context)
{
    // Copies the context and moves the builder into the returned handler, since both are needed
    // after this function has returned.
    const auto handler = [context](Builder builder) {
        return [context, builder = std::move(builder)] {
            guarded(context.dialogs, [&] {
                // The editor is asked for at each run, so the command acts on the document current
                // at that moment; with none open it is null, which the builders have to expect.
                builder(BuilderContext{context.currentEditor(), context.dialogs, context.state});
            });
        };
    };
    const auto add = [&table, &handler](BuilderCommand command, Builder builder) {
        table.add(command, handler(std::move(builder)));
    };
    const auto addWithMenuItem = [&table, &handler](BuilderCommand command, const MenuItem &item,
                                                    Builder builder) {
        table.add(command, item, handler(std::move(builder)));
    };

    addWithMenuItem(BuilderCommand::SetTitle, {"Title1", "&Title"}, title);
    for (const ElementCommand &row : ElementCommands) {
        // Captured by value, as the handler outlives the loop's row.
        const Element element = row.element;
        add(row.command, [element](const BuilderContext &c) { promptElement(c, element); });
    }
    add(BuilderCommand::InsertRadioButtons, radioGroup);
    add(BuilderCommand::InsertBackgroundSound, bgSound);

    // A builder receives only a BuilderContext, so the extra window it needs travels in the
    // lambda.
    add(BuilderCommand::InsertLink,
        [window = context.referenceDlg](const BuilderContext &c) { insertLink(c, window); });
    add(BuilderCommand::InsertGraphic, insertImage);
    add(BuilderCommand::InsertMapArea,
        [window = context.inputDlg](const BuilderContext &c) { insertArea(c, window); });

    for (const ColorCommand &row : ColorCommands) {
        // The whole row is copied; its attribute pointer stays valid because it points to a string
        // literal.
        addWithMenuItem(row.command, row.item, [row](const BuilderContext &c) {
            colorAttribute(c, row.dialog, row.attribute);
        });
    }
    addWithMenuItem(BuilderCommand::SetBackgroundGraphic, {"BackgroundGif1", "Background &Graphic"},
                    backgroundGraphic);
    // The menu item shows the check mark of the page's watermark.
    addWithMenuItem(BuilderCommand::SetWatermark, {"Watermark1", "&Watermark", "", true},
                    [commands = &table](const BuilderContext &c) {
                        // The action is fetched when the command runs, because this lambda is
                        // created before the call that adds the menu item. It is dereferenced, so
                        // the item must exist by then.
                        watermark(c, *commands->action(BuilderCommand::SetWatermark));
                    });
    add(BuilderCommand::InsertHexColor, hexColor);

    add(BuilderCommand::InsertVideo, [](const BuilderContext &c) { insertMedia(c, Media::Video); });
    add(BuilderCommand::InsertAudio, [](const BuilderContext &c) { insertMedia(c, Media::Audio); });
}

} // namespace orvex::builders
