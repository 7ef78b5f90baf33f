/*
 * Supplies the example exclusion patterns and the menu that offers them. The Windows patterns are
 * the base; where the separator is not "\", they are rewritten for "/" paths and the POSIX ones
 * are added. Each menu item carries its pattern as data.
 */
#include "options/example_patterns.h"

#include <QCoreApplication>
#include <QDir>
#include <QMenu>

namespace quivet {

std::vector<ExamplePattern> WindowsExamplePatterns() {
    // "(?i)" makes each Windows pattern case-insensitive, as Windows file names are.
    return {
        {QCoreApplication::translate("quivet::ExamplePatterns", "バックアップファイル(*.bak)"),
         QStringLiteral(R"((?i)\.(bak)$)")},
        {QCoreApplication::translate("quivet::ExamplePatterns", "VSS の管理情報(mssccprj.scc)"),
         QStringLiteral(R"((?i)\\(mssccprj)\.(scc)$)")},
        {QCoreApplication::translate("quivet::ExamplePatterns", "Program Files 配下のデータファイル(*.dat)"),
         QStringLiteral(R"((?i)\\(Program Files)\\.*\.(dat)$)")},
        // Every ".url" file whose path has no "\Favorites\" folder. The look-ahead says that directly; a
        // conditional on an optional leading group cannot, since "^" never holds once that group took text.
        {QCoreApplication::translate("quivet::ExamplePatterns", "お気に入り配下以外のショートカット(*.url)"),
         QStringLiteral(R"((?i)^(?!.*\\(Favorites)\\).*\.(url)$)")},
    };
}

std::vector<ExamplePattern> PosixExamplePatterns() {
    return {
        {QCoreApplication::translate("quivet::ExamplePatterns", "Git の管理情報(.git フォルダの中)"),
         QStringLiteral(R"(/\.git/)")},
        {QCoreApplication::translate("quivet::ExamplePatterns", "キャッシュフォルダの中(.cache)"),
         QStringLiteral(R"(/\.cache/)")},
        {QCoreApplication::translate("quivet::ExamplePatterns", "エディタのバックアップファイル(*~)"),
         QStringLiteral(R"(~$)")},
    };
}

QString ToSlashSeparatedPattern(const QString& windowsPattern) {
    QString result = windowsPattern;
    // Only the two-character sequence is replaced, so "\." stays: "(?i)\\(Program
    // Files)\\.*\.(dat)$" becomes "(?i)/(Program Files)/.*\.(dat)$".
    return result.replace(QStringLiteral(R"(\\)"), QStringLiteral("/"));
}

std::vector<ExamplePattern> ExamplePatterns() {
    std::vector<ExamplePattern> examples = WindowsExamplePatterns();
    // On Windows the patterns stay as written and no POSIX examples are added.
    if (QDir::separator() != u'\\') {
        for (ExamplePattern& example : examples) {
            example.pattern = ToSlashSeparatedPattern(example.pattern);
        }
        for (ExamplePattern& example : PosixExamplePatterns()) {
            examples.push_back(std::move(example));
        }
    }
    return examples;
}

QMenu* CreateExamplePatternMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("popupExamples"));
    // The heading carries no data, which is how popupItemClick passes over it.
    menu->addAction(QCoreApplication::translate("quivet::ExamplePatterns", "▼（正規表現の例）&"))->setEnabled(false);
    menu->addSeparator();
    for (const ExamplePattern& example : ExamplePatterns()) {
        QAction* item = menu->addAction(example.caption);
        // The pattern rides on the action's data for whoever handles the menu's triggered signal.
        item->setData(example.pattern);
    }
    return menu;
}

} // namespace quivet
