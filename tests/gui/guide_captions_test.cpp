// The English guide quotes the program's own captions: every caption in bold is one the program shows in English
// (a translation in data/translations/quivet_en.ts), and "<b>English</b> (日本語)" names one control in both
// languages, as the translation file pairs them. Mnemonics ("&", "(&X)") and a closing "..." are not compared.
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// Sections that quote the captions of other programs (the file managers' menus), not Quivet's.
const QStringList kOtherProgramsSections = {QStringLiteral("file-managers")};

// Matching ignores mnemonics, spacing, a trailing ellipsis and case. Example: "名前を付けて保存(&S)..."
// becomes "名前を付けて保存", and "Save &As …" becomes "save as". A doubled "&&" survives as a single
// literal "&".
QString Normalized(QString caption) {
    // Only a parenthesis holding "&" and exactly one more character is removed, so "(&S)" goes but
    // "(zip, lzh)" stays.
    caption.remove(QRegularExpression(QStringLiteral(R"(\(&[^)]\))"))); // "(&S)"
    // The doubled "&&" is parked on a control character so the next line, which drops every lone
    // "&", cannot touch it.
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    caption = caption.simplified();
    // "..." is checked before "…". The trimmed() on the return then drops any space left in front
    // of the dots.
    for (const QString& dots : {QStringLiteral("..."), QStringLiteral("…")}) {
        if (caption.endsWith(dots)) {
            caption.chop(dots.size());
        }
    }
    // Lower-casing lets the guide write "Start" where the program shows "start", or the other way
    // round.
    return caption.trimmed().toLower();
}

// Both sets hold only Normalized() text, so lookups must normalize the guide's words the same way.
struct Translations {
    QSet<QString> english;                   // every English caption
    QSet<std::pair<QString, QString>> pairs; // (Japanese, English)
};

// Streams the .ts XML, remembers the last <source> text and pairs it with each non-empty
// translation that follows it. An unreadable file aborts the test run through qFatal.
Translations ReadTranslations(const QString& fileName) {
    Translations read;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot read %s", qPrintable(fileName));
    }
    QXmlStreamReader xml(&file);
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() == QLatin1String("source")) {
            // The source stays current until the next <source>, so every translation element after
            // it is paired with it.
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation") || xml.name() == QLatin1String("numerusform")) {
            // SkipChildElements takes only the element's own text and does not stop with an error
            // when the element holds child elements.
            const QString english = xml.readElementText(QXmlStreamReader::SkipChildElements);
            // Untranslated entries are skipped, so a caption with no English yet cannot satisfy
            // the test.
            if (!english.isEmpty()) {
                read.english.insert(Normalized(english));
                read.pairs.insert({Normalized(source), Normalized(english)});
            }
        }
    }
    return read;
}

// "&amp;" is replaced last. Otherwise "&amp;lt;" would turn into "&lt;" and then into "<" instead
// of staying "&lt;".
QString Unescaped(QString html) {
    return html.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

// The guide without the sections that quote other programs.
QString GuideText(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot read %s", qPrintable(fileName));
    }
    QString text = QString::fromUtf8(file.readAll());
    for (const QString& id : kOtherProgramsSections) {
        // A skipped section runs from its <h2 id=...> heading up to the next "<h2 ". Searching
        // from start + 1 keeps the section's own heading from ending it. A section that runs last
        // is cut to the end of the text. An id that is absent leaves the text unchanged.
        const qsizetype start = text.indexOf(QStringLiteral("<h2 id=\"%1\">").arg(id));
        if (start >= 0) {
            const qsizetype end = text.indexOf(QStringLiteral("<h2 "), start + 1);
            text.remove(start, (end < 0 ? text.size() : end) - start);
        }
    }
    return text;
}

// The text in parentheses right after `at`, balanced (Japanese captions hold parentheses of their own).
QString ParenthesesAfter(const QString& text, qsizetype at) {
    while (at < text.size() && text[at].isSpace()) {
        ++at;
    }
    if (at >= text.size() || text[at] != QLatin1Char('(')) {
        return {};
    }
    // The first character is "(", so depth is 1 after the first step and only falls back to 0 at
    // the matching ")". Example: " (ファイル(F))" climbs to depth 2, returns to 0 at the last ")" and
    // yields "ファイル(F)". Unbalanced text yields an empty string.
    int depth = 0;
    for (qsizetype i = at; i < text.size(); ++i) {
        depth += text[i] == QLatin1Char('(') ? 1 : text[i] == QLatin1Char(')') ? -1 : 0;
        if (depth == 0) {
            return text.mid(at + 1, i - at - 1);
        }
    }
    return {};
}

// Any code point from U+3000 upward counts. This sets a gloss like "(開始)" apart from English
// asides such as "(optional)".
bool HasJapanese(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x3000; });
}

} // namespace

class GuideCaptionsTest : public QObject {
    Q_OBJECT

private slots:
    void englishGuideQuotesTheProgramsCaptions();
};

// Each bold span in the guide must be an English caption. A Japanese gloss in parentheses right
// after it must also be the source of that same translation.
void GuideCaptionsTest::englishGuideQuotesTheProgramsCaptions() {
    const Translations translations =
        ReadTranslations(QStringLiteral(QUIVET_SOURCE_DIR "/data/translations/quivet_en.ts"));
    const QString guide = GuideText(QStringLiteral(QUIVET_SOURCE_DIR "/docs/en/index.html"));
    // The lazy ".*?" makes two bold spans on one line two separate matches. DotMatchesEverything
    // lets a span run across a line break.
    const QRegularExpression bold(QStringLiteral("<b>(.*?)</b>"), QRegularExpression::DotMatchesEverythingOption);
    int quoted = 0;
    int paired = 0;
    for (const QRegularExpressionMatch& match : bold.globalMatch(guide)) {
        const QString english = Normalized(Unescaped(match.captured(1)));
        QVERIFY2(translations.english.contains(english), qPrintable(QStringLiteral("not a caption: ") + english));
        ++quoted;
        // capturedEnd() is the index just past "</b>", so only whitespace may stand between the
        // bold text and its parentheses.
        const QString japanese = ParenthesesAfter(guide, match.capturedEnd());
        if (HasJapanese(japanese)) {
            const std::pair<QString, QString> pair{Normalized(japanese), english};
            QVERIFY2(translations.pairs.contains(pair),
                     qPrintable(QStringLiteral("not one caption: %1 (%2)").arg(english, japanese)));
            ++paired;
        }
    }
    // The minimum counts keep the test from passing when the pattern or the guide stops yielding
    // matches at all.
    QVERIFY2(quoted >= 40 && paired >= 30, qPrintable(QStringLiteral("%1 quoted, %2 paired").arg(quoted).arg(paired)));
}

QTEST_MAIN(GuideCaptionsTest)
#include "guide_captions_test.moc"
