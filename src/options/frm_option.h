// TfrmOPTION: the options dialog, which edits one whole options record on three pages.
#pragma once

#include "engine/quivet_option.h"

#include <QCoreApplication>
#include <QDialog>

#include <utility>
#include <vector>

class QAction;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class QVBoxLayout;

namespace quivet {

class TListEditor;
class TListPopupMenu;

// The captions of the main window's root actions (actDesktop, actPersonal, actMyComputer, actNetwork,
// actFolderList), which the root choices take at each opening.
struct RootCaptions {
    QString desktop = QCoreApplication::translate("quivet::TfrmOPTION", "デスクトップ(&D)");
    QString personal = QCoreApplication::translate("quivet::TfrmOPTION", "マイドキュメント(&O)");
    QString myComputer = QCoreApplication::translate("quivet::TfrmOPTION", "マイコンピュータ(&C)");
    QString network = QCoreApplication::translate("quivet::TfrmOPTION", "マイネットワーク(&N)");
    QString folderList = QCoreApplication::translate("quivet::TfrmOPTION", "フォルダリスト(&L)");
};

class TfrmOPTION : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOPTION(QWidget* parent = nullptr);
    ~TfrmOPTION() override;

    // Refills every control from the record; edits of an earlier opening are dropped.
    void SetQuivetOption(const TQuivetOption& option);
    // The record shown, as the current version, valid, without a selected folder.
    TQuivetOption GetQuivetOption() const;

    void SetRootCaptions(const RootCaptions& captions);
    // The caption of the main window's menu item for carrying dates up to the root.
    void SetUpdateToRootCaption(const QString& caption);

    TListEditor* FolderEditor() const { return _folderEditor; }
    TListEditor* PathEditor() const { return _pathEditor; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void TurnPage(int step);
    QWidget* BuildRootPage();
    QWidget* BuildStampPage();
    QWidget* BuildDetailPage();
    QCheckBox* AddCheckBox(QVBoxLayout* layout, const QString& objectName, const QString& caption);
    std::vector<std::pair<bool TQuivetOption::*, QCheckBox*>> CheckBoxFields() const;
    std::vector<std::pair<bool TQuivetOption::*, QRadioButton*>> RootFields() const;

    void optRootClick();
    void chkCheckClick(QCheckBox* clicked);
    void UpdateEnabling();
    void cmdLogFileClick();
    void cmdFolderClick();
    void cmdPathClick();
    void popupItemClick(QAction* item);
    QTreeWidget* ShownList() const;

    QTabWidget* _pages = nullptr;
    QWidget* _rootPage = nullptr;
    QWidget* _detailPage = nullptr;

    QButtonGroup* _roots = nullptr;
    QRadioButton* _optDesktop = nullptr;
    QRadioButton* _optMyDocument = nullptr;
    QRadioButton* _optMyComputer = nullptr;
    QRadioButton* _optMyNetwork = nullptr;
    QRadioButton* _optFolderList = nullptr;
    TListEditor* _folderEditor = nullptr;

    QCheckBox* _chkSpecialFile = nullptr;
    QRadioButton* _optNewUpdate = nullptr;
    QRadioButton* _optOldUpdate = nullptr;
    QCheckBox* _chkNewUpdate = nullptr;
    QCheckBox* _chkOldUpdate = nullptr;
    QCheckBox* _chkNewCreate = nullptr;
    QCheckBox* _chkOldCreate = nullptr;
    QCheckBox* _chkZipLzh = nullptr;
    QCheckBox* _chkSubFile = nullptr;
    QCheckBox* _chkSubFolder = nullptr;
    QCheckBox* _chkUpdateToRoot = nullptr;
    QCheckBox* _chkIsStampWithoutFiles = nullptr;
    QCheckBox* _chkClipLog = nullptr;
    QCheckBox* _chkSaveLog = nullptr;
    QLineEdit* _txtLogFile = nullptr;
    QPushButton* _cmdLogFile = nullptr;

    QCheckBox* _chkDateFile = nullptr;
    QCheckBox* _chkStampExifFile = nullptr;
    QCheckBox* _chkStampMediaFile = nullptr;
    QCheckBox* _chkEmptyFolder = nullptr;
    QDateEdit* _txtEmptyFolder = nullptr;
    QCheckBox* _chkFileSize = nullptr;
    QSpinBox* _txtFileSize = nullptr;
    QCheckBox* _chkExcludePath = nullptr;
    QCheckBox* _chkFutureDates = nullptr;
    QSpinBox* _txtFutureDays = nullptr;
    TListEditor* _pathEditor = nullptr;

    TListPopupMenu* _popup = nullptr;

    // Fields without a control, handed back as they came.
    std::int32_t _stampExifSeconds = 2;
    std::uint32_t _simulationMode = 0;
    // The picker shows a date alone; the time of day of the record's date is kept beside it.
    int _emptyFolderMillisecondOfDay = 0;
};

} // namespace quivet
