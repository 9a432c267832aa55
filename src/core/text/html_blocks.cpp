#include "text/html_blocks.h"

#include "routes/split_routes.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

#include <gumbo.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {
// ---- What of a body reaches the screen: everything not listed here is never read. ----

// Left out with everything inside them: what could run, what draws outside the body, and form
// controls, whose texts are no reading matter.
constexpr GumboTag droppedTags[] = {
    GUMBO_TAG_SCRIPT, GUMBO_TAG_STYLE, GUMBO_TAG_IFRAME, GUMBO_TAG_OBJECT, GUMBO_TAG_EMBED,
    GUMBO_TAG_APPLET, GUMBO_TAG_PARAM, GUMBO_TAG_FORM, GUMBO_TAG_INPUT, GUMBO_TAG_BUTTON,
    GUMBO_TAG_SELECT, GUMBO_TAG_TEXTAREA, GUMBO_TAG_KEYGEN, GUMBO_TAG_NOSCRIPT, GUMBO_TAG_TEMPLATE,
    GUMBO_TAG_HEAD, GUMBO_TAG_TITLE, GUMBO_TAG_META, GUMBO_TAG_LINK, GUMBO_TAG_BASE,
    GUMBO_TAG_FRAMESET, GUMBO_TAG_FRAME, GUMBO_TAG_NOFRAMES, GUMBO_TAG_NOEMBED, GUMBO_TAG_AUDIO,
    GUMBO_TAG_CANVAS, GUMBO_TAG_MAP, GUMBO_TAG_SVG, GUMBO_TAG_MATH, GUMBO_TAG_BGSOUND,
};

// Elements that end the text before them and start a new block after them.
constexpr GumboTag blockTags[] = {
    GUMBO_TAG_P, GUMBO_TAG_DIV, GUMBO_TAG_H1, GUMBO_TAG_H2, GUMBO_TAG_H3, GUMBO_TAG_H4, GUMBO_TAG_H5,
    GUMBO_TAG_H6, GUMBO_TAG_PRE, GUMBO_TAG_LISTING, GUMBO_TAG_XMP, GUMBO_TAG_PLAINTEXT,
    GUMBO_TAG_BLOCKQUOTE, GUMBO_TAG_UL, GUMBO_TAG_OL, GUMBO_TAG_MENU, GUMBO_TAG_DIR, GUMBO_TAG_LI,
    GUMBO_TAG_DL, GUMBO_TAG_DT, GUMBO_TAG_DD, GUMBO_TAG_ARTICLE, GUMBO_TAG_SECTION, GUMBO_TAG_NAV,
    GUMBO_TAG_ASIDE, GUMBO_TAG_HGROUP, GUMBO_TAG_HEADER, GUMBO_TAG_FOOTER, GUMBO_TAG_ADDRESS,
    GUMBO_TAG_MAIN, GUMBO_TAG_FIGURE, GUMBO_TAG_FIGCAPTION, GUMBO_TAG_CENTER, GUMBO_TAG_DETAILS,
    GUMBO_TAG_SUMMARY, GUMBO_TAG_FIELDSET, GUMBO_TAG_LEGEND, GUMBO_TAG_TABLE, GUMBO_TAG_CAPTION,
    GUMBO_TAG_THEAD, GUMBO_TAG_TBODY, GUMBO_TAG_TFOOT, GUMBO_TAG_TR, GUMBO_TAG_BODY, GUMBO_TAG_HTML,
};

// The looks that inline elements give their text.
enum Look { Bold, Italic, Underline, Strike, Code };
struct LookTag
{
    GumboTag tag;
    Look look;
};
constexpr LookTag lookTags[] = {
    {GUMBO_TAG_B, Bold},          {GUMBO_TAG_STRONG, Bold},    {GUMBO_TAG_TH, Bold},
    {GUMBO_TAG_I, Italic},        {GUMBO_TAG_EM, Italic},      {GUMBO_TAG_CITE, Italic},
    {GUMBO_TAG_DFN, Italic},      {GUMBO_TAG_VAR, Italic},     {GUMBO_TAG_U, Underline},
    {GUMBO_TAG_INS, Underline},   {GUMBO_TAG_S, Strike},       {GUMBO_TAG_STRIKE, Strike},
    {GUMBO_TAG_DEL, Strike},      {GUMBO_TAG_CODE, Code},      {GUMBO_TAG_KBD, Code},
    {GUMBO_TAG_SAMP, Code},       {GUMBO_TAG_TT, Code},
};

// The attributes read, per element. Event handlers and everything else are never looked at.
struct AttributeRule
{
    GumboTag tag;
    std::initializer_list<const char *> names;
};
const AttributeRule readAttributes[] = {
    {GUMBO_TAG_A, {"href"}},
    {GUMBO_TAG_IMG, {"src", "class", "router", "width", "height"}},
    {GUMBO_TAG_SPAN, {"class", "router", "style"}},
    {GUMBO_TAG_FONT, {"color"}},
    {GUMBO_TAG_VIDEO, {"src", "pic"}},
    {GUMBO_TAG_OL, {"start"}},
};

// Links open only as web addresses; any other scheme, and relative addresses, stay plain text.
const QStringList linkSchemes = {QStringLiteral("http"), QStringLiteral("https")};

// Colours a body may give its text ("color" of <font>, "color:" in the style of <span>): hex
// forms, rgb(), and these names.
const QHash<QString, QString> colorNames = {
    {QStringLiteral("black"), QStringLiteral("#000000")},  {QStringLiteral("silver"), QStringLiteral("#c0c0c0")},
    {QStringLiteral("gray"), QStringLiteral("#808080")},   {QStringLiteral("grey"), QStringLiteral("#808080")},
    {QStringLiteral("white"), QStringLiteral("#ffffff")},  {QStringLiteral("maroon"), QStringLiteral("#800000")},
    {QStringLiteral("red"), QStringLiteral("#ff0000")},    {QStringLiteral("purple"), QStringLiteral("#800080")},
    {QStringLiteral("fuchsia"), QStringLiteral("#ff00ff")}, {QStringLiteral("green"), QStringLiteral("#008000")},
    {QStringLiteral("lime"), QStringLiteral("#00ff00")},   {QStringLiteral("olive"), QStringLiteral("#808000")},
    {QStringLiteral("yellow"), QStringLiteral("#ffff00")}, {QStringLiteral("navy"), QStringLiteral("#000080")},
    {QStringLiteral("blue"), QStringLiteral("#0000ff")},   {QStringLiteral("teal"), QStringLiteral("#008080")},
    {QStringLiteral("aqua"), QStringLiteral("#00ffff")},   {QStringLiteral("orange"), QStringLiteral("#ffa500")},
};

// Markers of unordered items by depth; deeper lists keep the last.
const QStringList bullets = {QStringLiteral("•"), QStringLiteral("◦"), QStringLiteral("▪")};

// Between the cells of a table row, which is read as one line.
const QString cellSeparator = QStringLiteral(" | ");

template<class T, std::size_t N>
bool listed(const T (&list)[N], GumboTag tag)
{
    return std::find(std::begin(list), std::end(list), tag) != std::end(list);
}

// An attribute's value, only when the element's rule lists it; nothing when absent.
std::optional<QString> attribute(const GumboElement &element, const char *name)
{
    const auto rule = std::find_if(std::begin(readAttributes), std::end(readAttributes),
                                   [&](const AttributeRule &r) { return r.tag == element.tag; });
    if (rule == std::end(readAttributes)
        || std::none_of(rule->names.begin(), rule->names.end(), [&](const char *n) { return qstrcmp(n, name) == 0; }))
        return std::nullopt;
    const GumboAttribute *found = gumbo_get_attribute(&element.attributes, name);
    if (!found)
        return std::nullopt;
    return QString::fromUtf8(found->value);
}

QString attributeText(const GumboElement &element, const char *name)
{
    return attribute(element, name).value_or(QString());
}

bool isAsciiSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\f' || u == '\r';
}

bool hasVisibleText(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return !isAsciiSpace(c); });
}

// A web address as a link keeps it, written in full; anything else gives nothing.
QString linkAddress(const QString &href)
{
    const QUrl url(href.trimmed());
    if (!url.isValid() || !linkSchemes.contains(url.scheme().toLower()) || url.host().isEmpty())
        return {};
    return url.toString(QUrl::FullyEncoded);
}

QString colorValue(const QString &value)
{
    static const QRegularExpression hex(QStringLiteral("^#([0-9a-f]{3}|[0-9a-f]{6})$"));
    static const QRegularExpression rgb(QStringLiteral("^rgb\\(\\s*(\\d{1,3})\\s*,\\s*(\\d{1,3})\\s*,\\s*(\\d{1,3})\\s*\\)$"));
    const QString v = value.trimmed().toLower();
    if (hex.match(v).hasMatch()) {
        if (v.size() == 7)
            return v;
        return QStringLiteral("#%1%1%2%2%3%3").arg(v[1]).arg(v[2]).arg(v[3]);
    }
    if (const QRegularExpressionMatch m = rgb.match(v); m.hasMatch()) {
        QString out = QStringLiteral("#");
        for (int i = 1; i <= 3; ++i)
            out += QStringLiteral("%1").arg(qMin(m.captured(i).toInt(), 255), 2, 16, QLatin1Char('0'));
        return out;
    }
    return colorNames.value(v);
}

// The "color:" of a style attribute; every other property is ignored.
QString styleColor(const QString &style)
{
    for (const QString &declaration : style.split(QLatin1Char(';'))) {
        const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
        if (colon > 0 && declaration.left(colon).trimmed().compare(QLatin1String("color"), Qt::CaseInsensitive) == 0)
            return colorValue(declaration.mid(colon + 1));
    }
    return {};
}

// "600" or "600px"; 0 for anything else, so that pages fall back to their own size.
int pixelSize(const QString &value)
{
    static const QRegularExpression pixels(QStringLiteral("^\\s*(\\d{1,5})\\s*(px)?\\s*$"));
    const QRegularExpressionMatch m = pixels.match(value);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The number of a list's first item: "start" when it is a number (0 and below count), else 1.
int listStart(const GumboElement &e)
{
    bool ok = false;
    const int start = attributeText(e, "start").trimmed().toInt(&ok);
    return ok ? qBound(-999999, start, 999999) : 1; // bounded: counting on may not overflow
}

int headingLevel(GumboTag tag)
{
    constexpr GumboTag headings[] = {GUMBO_TAG_H1, GUMBO_TAG_H2, GUMBO_TAG_H3, GUMBO_TAG_H4, GUMBO_TAG_H5, GUMBO_TAG_H6};
    const auto found = std::find(std::begin(headings), std::end(headings), tag);
    return found == std::end(headings) ? 0 : int(found - std::begin(headings)) + 1;
}

bool isPreformatted(GumboTag tag)
{
    return tag == GUMBO_TAG_PRE || tag == GUMBO_TAG_LISTING || tag == GUMBO_TAG_XMP || tag == GUMBO_TAG_PLAINTEXT;
}

bool isList(GumboTag tag)
{
    return tag == GUMBO_TAG_UL || tag == GUMBO_TAG_OL || tag == GUMBO_TAG_MENU || tag == GUMBO_TAG_DIR;
}

bool isDropped(const GumboNode *node)
{
    if (node->type == GUMBO_NODE_TEMPLATE)
        return true;
    return node->type == GUMBO_NODE_ELEMENT
           && (node->v.element.tag_namespace != GUMBO_NAMESPACE_HTML || listed(droppedTags, node->v.element.tag));
}

HtmlBlocks::Block blockOf(HtmlBlocks::Kind kind)
{
    HtmlBlocks::Block block;
    block.kind = kind;
    return block;
}

bool isText(const GumboNode *node)
{
    return node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE || node->type == GUMBO_NODE_CDATA;
}

// Visits the tree below a node in document order without recursion, so that no depth of
// nesting can exhaust the stack: enter() says whether to go inside an element, leave() follows
// once its children are done.
template<class Enter, class Leave, class Text>
void walk(const GumboNode *root, Enter enter, Leave leave, Text text)
{
    struct Frame
    {
        const GumboNode *node;
        unsigned next;
    };
    std::vector<Frame> stack{{root, 0}};
    while (!stack.empty()) {
        Frame &frame = stack.back();
        const GumboVector &children = frame.node->v.element.children;
        if (frame.next == children.length) {
            const GumboNode *done = frame.node;
            stack.pop_back();
            if (done != root)
                leave(done);
            continue;
        }
        const auto *child = static_cast<const GumboNode *>(children.data[frame.next++]);
        if (isText(child))
            text(QString::fromUtf8(child->v.text.text));
        else if (child->type == GUMBO_NODE_ELEMENT && !isDropped(child) && enter(child))
            stack.push_back({child, 0});
    }
}

// The text inside an element as one line, for chips.
QString collapsedText(const GumboNode *node)
{
    QString text;
    walk(node, [](const GumboNode *) { return true; }, [](const GumboNode *) {},
         [&](const QString &piece) { text += piece; });
    return text.simplified();
}

// Reads the tree into blocks. The state of the element being read (its look, its quote and
// heading, whether blanks count) is saved when an element is entered and put back when it is
// left; list counters live apart because the items of one list count together.
class Reader
{
public:
    QList<HtmlBlocks::Block> read(const GumboNode *root)
    {
        walk(root, [this](const GumboNode *n) { return enter(n); }, [this](const GumboNode *n) { leave(n); },
             [this](const QString &t) { addText(t); });
        endText();
        return m_blocks;
    }

private:
    struct State
    {
        HtmlBlocks::Run look;
        int quoteLevel = 0;
        int heading = 0;
        bool preformatted = false;
    };
    struct List
    {
        bool ordered;
        int next;
    };
    struct Saved
    {
        const GumboNode *node;
        State state;
        qsizetype lists;
    };

    bool enter(const GumboNode *node)
    {
        const GumboElement &e = node->v.element;
        switch (e.tag) {
        case GUMBO_TAG_BR:
            lineBreak();
            return false;
        case GUMBO_TAG_HR:
            endFlow();
            add(blockOf(HtmlBlocks::Kind::Rule));
            return false;
        case GUMBO_TAG_IMG:
            image(e);
            return false;
        case GUMBO_TAG_VIDEO:
            video(e);
            return false;
        case GUMBO_TAG_SPAN:
            if (!attributeText(e, "class").isEmpty()) {
                chip(node);
                return false;
            }
            break;
        default:
            break;
        }
        m_saved.push_back({node, m_state, qsizetype(m_lists.size())});
        if (listed(blockTags, e.tag))
            endFlow();
        if (e.tag == GUMBO_TAG_TD || e.tag == GUMBO_TAG_TH)
            startCell();
        else if (const int level = headingLevel(e.tag))
            m_state.heading = level;
        else if (isPreformatted(e.tag))
            m_state.preformatted = true;
        else if (e.tag == GUMBO_TAG_BLOCKQUOTE)
            ++m_state.quoteLevel;
        else if (isList(e.tag))
            m_lists.push_back({e.tag == GUMBO_TAG_OL, listStart(e)});
        else if (e.tag == GUMBO_TAG_LI)
            m_marker = nextMarker();
        applyLook(e);
        return true;
    }

    void leave(const GumboNode *node)
    {
        const GumboTag tag = node->v.element.tag;
        if (listed(blockTags, tag))
            endFlow();
        if (tag == GUMBO_TAG_LI)
            m_marker.clear();
        const Saved &saved = m_saved.back();
        Q_ASSERT(saved.node == node);
        m_state = saved.state;
        m_lists.resize(saved.lists);
        m_saved.pop_back();
    }

    void applyLook(const GumboElement &e)
    {
        HtmlBlocks::Run &look = m_state.look;
        const auto found = std::find_if(std::begin(lookTags), std::end(lookTags),
                                        [&](const LookTag &l) { return l.tag == e.tag; });
        if (found != std::end(lookTags)) {
            switch (found->look) {
            case Bold: look.bold = true; break;
            case Italic: look.italic = true; break;
            case Underline: look.underline = true; break;
            case Strike: look.strike = true; break;
            case Code: look.code = true; break;
            }
        }
        if (e.tag == GUMBO_TAG_A) {
            // A link with an address that may not open is plain text, also inside an outer link.
            look.href = linkAddress(attributeText(e, "href"));
        } else if (e.tag == GUMBO_TAG_FONT || e.tag == GUMBO_TAG_SPAN) {
            const QString color = e.tag == GUMBO_TAG_FONT ? colorValue(attributeText(e, "color"))
                                                          : styleColor(attributeText(e, "style"));
            if (!color.isEmpty())
                look.color = color;
        }
    }

    QString nextMarker()
    {
        if (m_lists.empty())
            return bullets.first();
        List &list = m_lists.back();
        if (list.ordered)
            return QString::number(list.next++) + QLatin1Char('.');
        return bullets.at(qMin<qsizetype>(m_lists.size(), bullets.size()) - 1);
    }

    // Text goes into the open text block; blanks outside preformatted text collapse to one
    // space and are dropped at the start of a block and after a line break.
    void addText(const QString &text)
    {
        QString piece;
        piece.reserve(text.size());
        bool space = m_open ? endsInBlank() : true;
        for (const QChar c : text) {
            if (m_state.preformatted || !isAsciiSpace(c)) {
                piece += c;
                space = false;
            } else if (!space) {
                piece += QLatin1Char(' ');
                space = true;
            }
        }
        if (m_open || hasVisibleText(piece) || (m_state.preformatted && !piece.isEmpty()))
            append(piece);
    }

    void lineBreak()
    {
        if (!m_open)
            return; // a break before any text adds no empty line
        if (!m_state.preformatted)
            dropTrailing(Blanks);
        append(QStringLiteral("\n"));
    }

    // A cell joins its row's line after the cells before it.
    void startCell()
    {
        if (m_open && hasVisibleText(m_text.plainText())) {
            dropTrailing(Blanks);
            append(cellSeparator);
        }
    }

    void append(const QString &piece)
    {
        if (piece.isEmpty())
            return;
        if (!m_open)
            openText();
        if (m_text.runs.isEmpty() || !m_text.runs.last().sameLook(m_state.look)) {
            HtmlBlocks::Run run = m_state.look;
            run.text.clear();
            m_text.runs.append(run);
        }
        m_text.runs.last().text += piece;
    }

    bool endsInBlank() const
    {
        if (m_text.runs.isEmpty())
            return true;
        const QString &last = m_text.runs.last().text;
        return last.isEmpty() || last.back() == QLatin1Char(' ') || last.back() == QLatin1Char('\n');
    }

    // Blanks only, or line breaks too (at the end of a block, where they open no line).
    enum Trailing { Blanks, BlanksAndBreaks };
    void dropTrailing(Trailing what)
    {
        const auto dropped = [what](QChar c) {
            return c == QLatin1Char(' ') || (what == BlanksAndBreaks && isAsciiSpace(c));
        };
        while (!m_text.runs.isEmpty()) {
            QString &t = m_text.runs.last().text;
            while (!t.isEmpty() && dropped(t.back()))
                t.chop(1);
            if (!t.isEmpty())
                return;
            m_text.runs.removeLast();
        }
    }

    void openText()
    {
        m_open = true;
        m_chipRow = -1;
        m_text = {};
        m_text.quoteLevel = m_state.quoteLevel;
        if (m_state.heading) {
            m_text.kind = HtmlBlocks::Kind::Heading;
            m_text.level = m_state.heading;
        } else if (m_state.preformatted) {
            m_text.kind = HtmlBlocks::Kind::Code;
        } else if (!m_lists.empty() || !m_marker.isEmpty()) {
            m_text.kind = HtmlBlocks::Kind::ListItem;
            m_text.level = qMax<int>(1, int(m_lists.size()));
            m_text.ordered = !m_lists.empty() && m_lists.back().ordered;
            m_text.marker = std::exchange(m_marker, QString());
        }
    }

    void endText()
    {
        if (!m_open)
            return;
        m_open = false;
        if (m_text.kind == HtmlBlocks::Kind::Code) {
            // The line break that ends the last line opens no new line.
            if (!m_text.runs.isEmpty() && m_text.runs.last().text.endsWith(QLatin1Char('\n')))
                m_text.runs.last().text.chop(1);
        } else {
            dropTrailing(BlanksAndBreaks);
        }
        if (std::any_of(m_text.runs.cbegin(), m_text.runs.cend(), [](const HtmlBlocks::Run &r) { return hasVisibleText(r.text); }))
            m_blocks.append(m_text);
    }

    // Ends the text and the chip row: what follows starts a new block.
    void endFlow()
    {
        endText();
        m_chipRow = -1;
    }

    void add(HtmlBlocks::Block block)
    {
        block.quoteLevel = m_state.quoteLevel;
        m_blocks.append(std::move(block));
    }

    void image(const GumboElement &e)
    {
        const QString src = attributeText(e, "src").trimmed();
        if (src.isEmpty())
            return; // nothing to show or tap
        endFlow();
        HtmlBlocks::Block block = blockOf(HtmlBlocks::Kind::Image);
        block.src = src;
        block.cls = attributeText(e, "class");
        block.router = attributeText(e, "router");
        block.width = pixelSize(attributeText(e, "width"));
        block.height = pixelSize(attributeText(e, "height"));
        add(std::move(block));
    }

    void video(const GumboElement &e)
    {
        const std::optional<QString> pic = attribute(e, "pic");
        if (!pic)
            return;
        endFlow();
        HtmlBlocks::Block block = blockOf(HtmlBlocks::Kind::Video);
        block.src = attributeText(e, "src").trimmed();
        block.pic = pic->trimmed();
        add(std::move(block));
    }

    // Chips in a row share one block; the text before the first one ends its block.
    void chip(const GumboNode *node)
    {
        const QString text = collapsedText(node);
        HtmlBlocks::Chip chip{text.isEmpty() ? QStringLiteral("#") : text, attributeText(node->v.element, "router")};
        endText();
        if (m_chipRow < 0) {
            m_chipRow = m_blocks.size();
            add(blockOf(HtmlBlocks::Kind::Chips));
        }
        m_blocks[m_chipRow].chips.append(std::move(chip));
    }

    QList<HtmlBlocks::Block> m_blocks;
    HtmlBlocks::Block m_text; // the text block being written
    bool m_open = false;
    qsizetype m_chipRow = -1; // the chip block that the next chip joins, -1 for none
    State m_state;
    std::vector<Saved> m_saved;
    std::vector<List> m_lists;
    QString m_marker; // the marker of an item whose first block has not come yet
};

QString runHtml(const HtmlBlocks::Run &run)
{
    QString html = run.text.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    const auto wrap = [&html](bool on, QLatin1String tag) {
        if (on)
            html = QLatin1Char('<') + tag + QLatin1Char('>') + html + QLatin1String("</") + tag + QLatin1Char('>');
    };
    wrap(run.code, QLatin1String("code"));
    wrap(run.bold, QLatin1String("b"));
    wrap(run.italic, QLatin1String("i"));
    wrap(run.underline, QLatin1String("u"));
    wrap(run.strike, QLatin1String("s"));
    // Colours and addresses were checked when read; escaping keeps that true for the markup.
    // Rich text ignores a view's link colour: links take the body's own unless the author set one.
    const QString color = run.color.isEmpty() && !run.href.isEmpty() ? QStringLiteral("#1967d2") : run.color;
    if (!color.isEmpty())
        html = QStringLiteral("<font color=\"%1\">%2</font>").arg(color.toHtmlEscaped(), html);
    if (!run.href.isEmpty())
        html = QStringLiteral("<a href=\"%1\">%2</a>").arg(run.href.toHtmlEscaped(), html);
    return html;
}
} // namespace

bool HtmlBlocks::Run::sameLook(const Run &other) const
{
    return href == other.href && color == other.color && bold == other.bold && italic == other.italic
           && underline == other.underline && strike == other.strike && code == other.code;
}

QString HtmlBlocks::Block::plainText() const
{
    QString text;
    for (const Run &run : runs)
        text += run.text;
    return text;
}

QString HtmlBlocks::Block::toHtml() const
{
    QString html;
    for (const Run &run : runs)
        html += runHtml(run);
    if (kind == Kind::Code)
        return QStringLiteral("<p style=\"white-space:pre-wrap\">") + html + QStringLiteral("</p>");
    return html;
}

QList<HtmlBlocks::Block> HtmlBlocks::parse(const QString &content)
{
    QString body = content;
    body.remove(QStringLiteral("<br>")).remove(QStringLiteral("</br>"));
    const QByteArray utf8 = body.toUtf8();
    GumboOptions options = kGumboDefaultOptions;
    // The parser copies its whole stack of open elements into every error it records, which
    // makes badly nested bodies take seconds; nothing here reads the errors.
    options.max_errors = 0;
    GumboOutput *output = gumbo_parse_with_options(&options, utf8.constData(), size_t(utf8.size()));
    QList<Block> blocks = Reader().read(output->root);
    gumbo_destroy_output(&options, output);
    return blocks;
}

std::optional<QVariantMap> HtmlBlocks::routeRecord(const QString &routerJson)
{
    const QJsonDocument json = QJsonDocument::fromJson(routerJson.toUtf8());
    if (!json.isObject())
        return std::nullopt;
    QVariantMap record = json.object().toVariantMap();
    if (SplitRoutes::redirectOf(record).kind == SplitRoutes::Redirect::None)
        return std::nullopt;
    return record;
}

QString HtmlBlocks::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Paragraph: return QStringLiteral("paragraph");
    case Kind::Heading: return QStringLiteral("heading");
    case Kind::ListItem: return QStringLiteral("listItem");
    case Kind::Code: return QStringLiteral("code");
    case Kind::Rule: return QStringLiteral("rule");
    case Kind::Image: return QStringLiteral("image");
    case Kind::Chips: return QStringLiteral("chips");
    case Kind::Video: return QStringLiteral("video");
    }
    return {};
}
