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
    {Command::StyleBtnClick, Element::Style},
    {Command::NameBtnClick, Element::Anchor},
    {Command::SpotBtnClick, Element::Spot},
    {Command::MapBtnClick, Element::Map},
    {Command::FormBtnClick, Element::Form},
    {Command::InputBtnClick, Element::Input},
    {Command::PasswordBtnClick, Element::Password},
    {Command::CheckBtnClick, Element::Check},
    {Command::SelectBtnClick, Element::Select},
    {Command::SelectOptBtnClick, Element::SelectOption},
    {Command::TextAreaBtnClick, Element::TextArea},
    {Command::SubmitBtnClick, Element::Submit},
    {Command::ResetBtnClick, Element::Reset},
    {Command::FrameBtnClick, Element::Frame},
};

struct ColorCommand
{
    Command command;
    ColorDialog dialog;
    const char *attribute;
};

constexpr ColorCommand ColorCommands[] = {
    {Command::Background1Click, ColorDialog::BGColor, " BGCOLOR="},
    {Command::TextColor1Click, ColorDialog::TextColor, " TEXT="},
    {Command::LinkColor1Click, ColorDialog::LinkColor, " LINK="},
    {Command::ALinkColor1Click, ColorDialog::ALinkColor, " ALINK="},
    {Command::VLinkColor1Click, ColorDialog::VLinkColor, " VLINK="},
};

} // namespace

void registerBuilderCommands(CommandTable &table, const BuilderCommandContext &context)
{
    const auto add = [&table, context](Command command, Builder builder) {
        table.add(command, [context, builder = std::move(builder)] {
            guarded(context.dialogs, [&] {
                builder(BuilderContext{context.currentEditor(), context.dialogs, context.state});
            });
        });
    };

    add(Command::Title1Click, title);
    for (const ElementCommand &row : ElementCommands) {
        const Element element = row.element;
        add(row.command, [element](const BuilderContext &c) { promptElement(c, element); });
    }
    add(Command::RadioBtnClick, radioGroup);
    add(Command::BGSoundBtnClick, bgSound);

    add(Command::LinkBtnClick,
        [window = context.referenceDlg](const BuilderContext &c) { insertLink(c, window); });
    add(Command::GIFBtnClick, insertImage);
    add(Command::AreaBtnClick,
        [window = context.inputDlg](const BuilderContext &c) { insertArea(c, window); });

    for (const ColorCommand &row : ColorCommands) {
        add(row.command,
            [row](const BuilderContext &c) { colorAttribute(c, row.dialog, row.attribute); });
    }
    add(Command::BackgroundGif1Click, backgroundGraphic);
    add(Command::Watermark1Click,
        [item = context.watermarkItem](const BuilderContext &c) { watermark(c, *item); });
    add(Command::HexColorBtnClick, hexColor);

    add(Command::VideoBtnClick, [](const BuilderContext &c) { insertMedia(c, Media::Video); });
    add(Command::AudioBtnClick, [](const BuilderContext &c) { insertMedia(c, Media::Audio); });
}

} // namespace orvex::builders
