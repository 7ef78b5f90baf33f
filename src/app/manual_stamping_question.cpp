// Before a real run writes a typed-in date into every item: a question naming the folders, which the user may
// ask never to see again (kept in QSettings).
#include "app/main_window.h"

#include "treeview/vst_utils.h"
#include "widgets/shell_tree_view.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QSettings>

namespace quivet {
namespace {

const QString kDontAskKey = QStringLiteral("Questions/ManualStampingConfirmed");
constexpr qsizetype kFoldersNamed = 8; // more are counted, not listed

QSettings Memory() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("quivet"), QStringLiteral("window"));
}

} // namespace

bool TfrmQuivet::ConfirmManualStamping() {
    const std::optional<TDateTime> lastWrite = _vstUtils ? _vstUtils->TypedDate(true) : std::nullopt;
    const std::optional<TDateTime> creation = _vstUtils ? _vstUtils->TypedDate(false) : std::nullopt;
    if (_start || _runMode == RunMode::Trial || (!lastWrite && !creation) || Memory().value(kDontAskKey).toBool()) {
        return true; // unattended, a trial that writes nothing, no typed date, or the user said not to ask
    }
    QStringList folders = IsFolderListShown() ? CheckedFolderText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)
                                              : QStringList{ShellTreeView1->Path()};
    const qsizetype more = folders.size() - kFoldersNamed;
    if (more > 0) {
        folders.resize(kFoldersNamed);
        folders.append(tr("ほか %n 個のフォルダ", nullptr, static_cast<int>(more)));
    }
    QStringList dates;
    if (lastWrite) {
        dates.append(tr("更新日時: %1").arg(QString::fromLatin1(FormatDateTimeText(*lastWrite))));
    }
    if (creation) {
        dates.append(tr("作成日時: %1").arg(QString::fromLatin1(FormatDateTimeText(*creation))));
    }
    QMessageBox box(QMessageBox::Question, windowTitle(),
                    tr("次のフォルダと、その中のすべてのファイルとフォルダに、入力した日時を設定します。"),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setObjectName(QStringLiteral("msgConfirmManualStamping"));
    box.setInformativeText(folders.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + dates.join(QLatin1Char('\n')));
    box.setDefaultButton(QMessageBox::No);
    auto* dontAsk = new QCheckBox(tr("今後この確認をしない(&D)"), &box);
    dontAsk->setObjectName(QStringLiteral("chkDontAskAgain"));
    box.setCheckBox(dontAsk);
    if (box.exec() != QMessageBox::Yes) {
        return false;
    }
    if (dontAsk->isChecked()) {
        QSettings memory = Memory();
        memory.setValue(kDontAskKey, true);
    }
    return true;
}

} // namespace quivet
