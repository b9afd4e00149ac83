/*
 * Holds the HTML vocabulary as constant tables and hands them out through five read-only
 * accessors. An element's row gives its own attributes; the attributes that every element takes,
 * the event handlers and the window's events are separate lists for a reader to add. The value
 * table is looked up by element and attribute name. Nothing here searches or splits: a reader cuts
 * the space-separated lists into words itself. All of it is compile-time data that needs no setup.
 */
#include "tags/htmlindex.h"

namespace orvex::htmlindex {

namespace {

// clang-format off
constexpr Element Elements[] = {
    {"a", "href target download ping rel hreflang type referrerpolicy"},
    {"abbr", ""},
    {"abbrev", "", true},
    {"acronym", "", true},
    {"address", ""},
    {"area", "alt coords shape href target download ping rel referrerpolicy"},
    {"article", ""},
    {"aside", ""},
    {"audio", "src crossorigin preload autoplay loop muted controls"},
    {"b", ""},
    {"banner", "", true},
    {"base", "href target"},
    {"basefont", "", true, "size color face"},
    {"bdi", ""},
    {"bdo", ""},
    {"bgsound", "", true, "src loop"},
    {"big", "", true},
    {"blink", "", true},
    {"blockquote", "cite"},
    {"body", "", false, "background bgcolor text link alink vlink"},
    {"br", ""},
    {"button", "command commandfor disabled form formaction formenctype formmethod formnovalidate "
               "formtarget name popovertarget popovertargetaction type value"},
    {"byline", "", true},
    {"canvas", "width height"},
    {"caption", ""},
    {"center", "", true},
    {"cite", ""},
    {"code", ""},
    {"col", "span"},
    {"colgroup", "span"},
    {"data", "value"},
    {"datalist", ""},
    {"dd", ""},
    {"del", "cite datetime"},
    {"details", "name open"},
    {"dfn", ""},
    {"dialog", "closedby open"},
    {"dir", "", true},
    {"div", ""},
    {"dl", ""},
    {"dt", ""},
    {"em", ""},
    {"embed", "src type width height"},
    {"fieldset", "disabled form name"},
    {"figcaption", ""},
    {"figure", ""},
    {"font", "", true, "size color face"},
    {"footer", ""},
    {"form", "accept-charset action autocomplete enctype method name novalidate target rel"},
    {"frame", "", true, "src name scrolling noresize frameborder marginheight marginwidth"},
    {"frameset", "", true, "rows cols"},
    {"h1", ""},
    {"h2", ""},
    {"h3", ""},
    {"h4", ""},
    {"h5", ""},
    {"h6", ""},
    {"head", ""},
    {"header", ""},
    {"hgroup", ""},
    {"hr", ""},
    {"html", ""},
    {"i", ""},
    {"iframe", "src srcdoc name sandbox allow allowfullscreen width height referrerpolicy loading"},
    {"img", "alt src srcset sizes crossorigin usemap ismap width height referrerpolicy decoding "
            "loading fetchpriority"},
    {"input", "accept alpha alt autocomplete checked colorspace dirname disabled form formaction "
              "formenctype formmethod formnovalidate formtarget height list max maxlength min "
              "minlength multiple name pattern placeholder popovertarget popovertargetaction "
              "readonly required size src step type value width"},
    {"ins", "cite datetime"},
    {"isindex", "", true, "prompt action"},
    {"kbd", ""},
    {"label", "for"},
    {"legend", ""},
    {"li", "value"},
    {"link", "href crossorigin rel as media hreflang type sizes imagesrcset imagesizes "
             "referrerpolicy integrity blocking color disabled fetchpriority"},
    {"lit", "", true},
    {"main", ""},
    {"map", "name"},
    {"mark", ""},
    {"marquee", "", true, "behavior bgcolor direction height hspace loop scrollamount "
                          "scrolldelay truespeed vspace width"},
    {"math", ""},
    {"menu", ""},
    {"meta", "name http-equiv content charset media"},
    {"meter", "value min max low high optimum"},
    {"nav", ""},
    {"nextid", "", true, "n"},
    {"nobr", "", true},
    {"noframes", "", true},
    {"noscript", ""},
    {"object", "data type name form width height"},
    {"ol", "reversed start type"},
    {"optgroup", "disabled label"},
    {"option", "disabled label selected value"},
    {"output", "for form name"},
    {"p", ""},
    {"person", "", true},
    {"picture", ""},
    {"pre", ""},
    {"progress", "value max"},
    {"q", "cite"},
    {"range", "", true, "from until"},
    {"rp", ""},
    {"rt", ""},
    {"ruby", ""},
    {"s", ""},
    {"samp", ""},
    {"script", "src type nomodule async defer blocking crossorigin referrerpolicy integrity "
               "fetchpriority"},
    {"search", ""},
    {"section", ""},
    {"select", "autocomplete disabled form multiple name required size"},
    {"selectedcontent", ""},
    {"slot", "name"},
    {"small", ""},
    {"source", "type media src srcset sizes width height"},
    {"span", ""},
    {"spot", "", true},
    {"strong", ""},
    {"style", "media blocking"},
    {"sub", ""},
    {"summary", ""},
    {"sup", ""},
    {"svg", ""},
    {"table", ""},
    {"tbody", ""},
    {"td", "colspan rowspan headers"},
    {"template", "shadowrootmode shadowrootdelegatesfocus shadowrootclonable "
                 "shadowrootserializable shadowrootcustomelementregistry"},
    {"textarea", "autocomplete cols dirname disabled form maxlength minlength name placeholder "
                 "readonly required rows wrap"},
    {"tfoot", ""},
    {"th", "colspan rowspan headers scope abbr"},
    {"thead", ""},
    {"time", "datetime"},
    {"title", ""},
    {"tr", ""},
    {"track", "default kind label src srclang"},
    {"tt", "", true},
    {"u", ""},
    {"ul", ""},
    {"var", ""},
    {"video", "src crossorigin poster preload autoplay playsinline loop muted controls width "
              "height"},
    {"wbr", ""},
};

// The compiler joins neighbouring string literals with nothing between them, so each piece but the
// last needs its blank at the end: without the one after draggable, the list would hold the single
// name draggableenterkeyhint. The same goes for the other lists written in pieces. Names here that
// have a fixed set of values, such as dir or popover, have a row for "*" in Values.
constexpr const char *GlobalAttributes =
    "accesskey autocapitalize autocorrect autofocus class contenteditable dir draggable "
    "enterkeyhint hidden id inert inputmode is itemid itemprop itemref itemscope itemtype lang "
    "nonce popover slot spellcheck style tabindex title translate writingsuggestions";

// Kept apart from the element rows so that none has to repeat these names. onblur, onerror, onload
// and onresize stand here and not in WindowEventAttributes, although the window has these events
// too.
constexpr const char *EventAttributes =
    "onauxclick onbeforeinput onbeforematch onbeforetoggle onblur oncancel oncanplay "
    "oncanplaythrough onchange onclick onclose oncommand oncontextlost oncontextmenu "
    "oncontextrestored oncopy oncuechange oncut ondblclick ondrag ondragend ondragenter "
    "ondragleave ondragover ondragstart ondrop ondurationchange onemptied onended onerror "
    "onfocus onformdata oninput oninvalid onkeydown onkeypress onkeyup onload onloadeddata "
    "onloadedmetadata onloadstart onmousedown onmouseenter onmouseleave onmousemove onmouseout "
    "onmouseover onmouseup onpaste onpause onplay onplaying onprogress onratechange onreset "
    "onresize onscroll onscrollend onsecuritypolicyviolation onseeked onseeking onselect "
    "onslotchange onstalled onsubmit onsuspend ontimeupdate ontoggle onvolumechange onwaiting "
    "onwheel";

// Shares no name with EventAttributes, so BODY, which takes both lists, gets each handler once. A
// name added here must not stand there as well.
constexpr const char *WindowEventAttributes =
    "onafterprint onbeforeprint onbeforeunload onhashchange onlanguagechange onmessage "
    "onmessageerror onoffline ononline onpagehide onpagereveal onpageshow onpageswap onpopstate "
    "onrejectionhandled onstorage onunhandledrejection onunload";

// The lists from here to AutofillFields stand before Values because its rows name them. A row
// stores only the pointer, so one list can serve several rows. These four keywords are not all
// that target takes: the name of a frame or window is valid too, and no fixed list can hold it.
constexpr const char *Targets = "_blank _self _parent _top";
constexpr const char *Methods = "get post dialog";
// Serves enctype and formenctype alike. Blanks separate the entries, so none may occur within a
// type: a parameter written after a semicolon and a blank would fall apart into a second choice.
constexpr const char *EncodingTypes =
    "application/x-www-form-urlencoded multipart/form-data text/plain";
// Compare these as whole words: a substring search for origin would also hit same-origin and
// strict-origin.
constexpr const char *ReferrerPolicies =
    "no-referrer no-referrer-when-downgrade same-origin origin strict-origin "
    "origin-when-cross-origin strict-origin-when-cross-origin unsafe-url";
// The rel row is marked as a list, so one value may hold several of these, such as noopener
// noreferrer. A type added here reaches a, area, form and link at once.
constexpr const char *LinkTypes =
    "alternate author bookmark canonical dns-prefetch expect external help icon license "
    "manifest modulepreload next nofollow noopener noreferrer opener pingback preconnect "
    "prefetch preload prev privacy-policy search stylesheet tag terms-of-service";
// The names for input, select and textarea. A form's autocomplete takes only on and off, so it has
// a row of its own in Values instead of this list.
constexpr const char *AutofillFields =
    "on off name honorific-prefix given-name additional-name family-name honorific-suffix "
    "nickname username new-password current-password one-time-code organization-title "
    "organization street-address address-line1 address-line2 address-line3 address-level4 "
    "address-level3 address-level2 address-level1 country country-name postal-code cc-name "
    "cc-given-name cc-additional-name cc-family-name cc-number cc-exp cc-exp-month cc-exp-year "
    "cc-csc cc-type transaction-currency transaction-amount language bday bday-day bday-month "
    "bday-year sex url photo tel tel-country-code tel-national tel-area-code tel-local "
    "tel-extension email impp webauthn";

// A row applies when its first text names the element, or is "*", and its second is the attribute.
// One attribute may have several rows, as type has for input, button, script and ol, but no pair
// of element and attribute fits two rows, so a lookup doesn't depend on their order; keep it so
// when adding one. Letter case counts in some values: ol takes 1 a A i I, and folding the case
// would leave three of the five.
constexpr EnumeratedValues Values[] = {
    {"input", "type", "hidden text search tel url email password date month week time "
                      "datetime-local number range color checkbox radio file submit image reset "
                      "button"},
    {"button", "type", "submit reset button"},
    {"script", "type", "module importmap speculationrules text/javascript"},
    {"form", "method", Methods},
    {"button input", "formmethod", Methods},
    {"form", "enctype", EncodingTypes},
    {"button input", "formenctype", EncodingTypes},
    {"a area base form", "target", Targets},
    {"button input", "formtarget", Targets},
    {"a area form link", "rel", LinkTypes, true},
    {"*", "dir", "ltr rtl auto"},
    {"form", "autocomplete", "on off"},
    {"input select textarea", "autocomplete", AutofillFields},
    {"iframe img", "loading", "lazy eager"},
    {"audio img link script video", "crossorigin", "anonymous use-credentials"},
    {"a area iframe img link script", "referrerpolicy", ReferrerPolicies},
    {"img", "decoding", "sync async auto"},
    {"img link script", "fetchpriority", "high low auto"},
    {"audio video", "preload", "none metadata auto"},
    {"link", "as", "fetch audio document embed font image json manifest object report script "
                   "serviceworker sharedworker style track video worker"},
    {"link script style", "blocking", "render", true},
    {"meta", "http-equiv", "content-language content-type default-style refresh set-cookie "
                           "x-ua-compatible content-security-policy"},
    {"meta", "name", "application-name author color-scheme description generator keywords "
                     "referrer theme-color viewport"},
    {"iframe", "sandbox", "allow-downloads allow-forms allow-modals allow-orientation-lock "
                          "allow-pointer-lock allow-popups allow-popups-to-escape-sandbox "
                          "allow-presentation allow-same-origin allow-scripts "
                          "allow-top-navigation allow-top-navigation-by-user-activation "
                          "allow-top-navigation-to-custom-protocols", true},
    {"textarea", "wrap", "soft hard"},
    {"track", "kind", "subtitles captions descriptions chapters metadata"},
    {"area", "shape", "circle default poly rect"},
    {"th", "scope", "row col rowgroup colgroup"},
    {"ol", "type", "1 a A i I"},
    {"button input", "popovertargetaction", "toggle show hide"},
    {"template", "shadowrootmode", "open closed"},
    {"dialog", "closedby", "any closerequest none"},
    {"*", "contenteditable", "true false plaintext-only"},
    {"*", "draggable", "true false"},
    {"*", "spellcheck", "true false"},
    {"*", "writingsuggestions", "true false"},
    {"*", "translate", "yes no"},
    {"*", "autocapitalize", "off none on sentences words characters"},
    {"*", "enterkeyhint", "enter done go next previous search send"},
    {"*", "inputmode", "none text tel url email numeric decimal search"},
    {"*", "hidden", "hidden until-found"},
    {"*", "popover", "auto manual hint"},
};
// clang-format on

} // namespace

// The rows run in alphabetical order with the obsolete ones among the rest, so a reader that wants
// only current elements must test the flag. The flag and obsoleteAttributes are independent: font
// has the flag and keeps size, color and face in that list, while body is current and still has
// bgcolor there.
std::span<const Element> elements()
{
    return Elements;
}

// The text is a literal that lasts as long as the program runs, so a reader may keep the pointer
// or views into it.
const char *globalAttributes()
{
    return GlobalAttributes;
}

const char *eventAttributes()
{
    return EventAttributes;
}

// The body row doesn't refer to this list; the caller has to tell by the element's name when to
// add it.
const char *windowEventAttributes()
{
    return WindowEventAttributes;
}

// The elements text of a row needs matching by whole words too: a substring search for a would
// find it in "input select textarea" and give links the autofill names.
std::span<const EnumeratedValues> enumeratedValues()
{
    return Values;
}

} // namespace orvex::htmlindex
