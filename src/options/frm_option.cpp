/*
 * The options dialog: three tabbed pages, each in a PageScroller, hold the start root, timestamp
 * and detail settings. A TQuivetOption moves in through SetQuivetOption and out through
 * GetQuivetOption. Two tables of member pointers, CheckBoxFields and RootFields, drive both
 * directions for the plain flags, while the last-write choice goes through hidden radio buttons
 * mirrored from check boxes. Values the dialog does not show (the empty-folder time of day,
 * StampExifSeconds and SimulationMode) are kept in members, so a load followed by a read keeps
 * them. UpdateEnabling enables each dependent control from the box or root that governs it.
 */
#include "options/frm_option.h"

#include "options/example_patterns.h"
#include "options/list_editor.h"
#include "options/list_popup_menu.h"
#include "options/page_scroller.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCursor>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quivet {

namespace {

// Nine digits fit the int range of QSpinBox; the spin box's width is sized for "999999999".
constexpr int kMaxFileSizeBytes = 999999999;
// The dates every file system and archive format can hold.
const QDate kEarliestEmptyFolderDate(1980, 1, 1);
const QDate kLatestEmptyFolderDate(2107, 12, 31);

// The button has no parent until the layout adds it, which gives it the layout's widget as parent.
QRadioButton* AddRadioButton(QVBoxLayout* layout, const QString& objectName, const QString& caption) {
    auto* button = new QRadioButton(caption);
    button->setObjectName(objectName);
    layout->addWidget(button);
    return button;
}

QPushButton* CreateBrowseButton(const QString& objectName) {
    auto* button = new QPushButton(QStringLiteral("..."));
    button->setObjectName(objectName);
    // Not an auto-default button, so focusing it does not take Enter away from OK.
    button->setAutoDefault(false);
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    return button;
}

QHBoxLayout* IndentedRow(QVBoxLayout* layout) {
    auto* row = new QHBoxLayout;
    // The 20-pixel indent sets dependent controls under the box or button that governs them.
    row->addSpacing(20);
    layout->addLayout(row);
    return row;
}

// Turning a radio on clears its partner; turning it off leaves the partner alone. With
// auto-exclusivity off, both may therefore be off.
void MirrorIntoRadio(QRadioButton* radio, QRadioButton* partner, bool on) {
    radio->setChecked(on);
    if (on) {
        partner->setChecked(false);
    }
}

} // namespace

TfrmOPTION::TfrmOPTION(QWidget* parent) : QDialog(parent, Qt::Tool) {
    setObjectName(QStringLiteral("frmOPTION"));
    setWindowTitle(tr("オプション設定"));
    setModal(true);

    _pages = new QTabWidget(this);
    _pages->setObjectName(QStringLiteral("PageControl1"));
    // The page builders create the editors and controls that the popup loop and SetQuivetOption
    // below use, so they must run first.
    _rootPage = new PageScroller(BuildRootPage());
    _pages->addTab(_rootPage, tr("起動時のフォルダ"));
    _pages->addTab(new PageScroller(BuildStampPage()), tr("タイムスタンプ更新"));
    _detailPage = new PageScroller(BuildDetailPage());
    _pages->addTab(_detailPage, tr("詳細設定"));
    // Ctrl+Tab turns the pages from every control, also from OK and キャンセル outside them.
    auto* nextPage = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    // Shift+Tab arrives as Backtab, so the backward shortcut names Backtab together with Shift.
    auto* previousPage = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this);
    connect(nextPage, &QShortcut::activated, this, [this] { TurnPage(1); });
    connect(previousPage, &QShortcut::activated, this, [this] { TurnPage(-1); });

    auto* cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    auto* cmdCancel = new QPushButton(tr("キャンセル"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Cancel is not an auto-default button, so focusing it does not take Enter away from OK.
    cmdCancel->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(_pages);
    layout->addLayout(buttons);

    // One popup menu serves both lists. ShownList tells it which list belongs to the current page,
    // and each editor refreshes its buttons after the menu changes its list.
    _popup = new TListPopupMenu(this, [this] { return ShownList(); });
    for (TListEditor* editor : {_folderEditor, _pathEditor}) {
        _popup->Attach(editor->List());
        connect(_popup, &TListPopupMenu::ListChanged, editor, &TListEditor::UpdateButtons);
    }

    // Loading the default options puts every control, including the hidden radios and the
    // enabling, into a consistent first state.
    SetQuivetOption(TQuivetOption{});
}

TfrmOPTION::~TfrmOPTION() = default;

QWidget* TfrmOPTION::BuildRootPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    RootCaptions design;
    _optDesktop = AddRadioButton(layout, QStringLiteral("optDesktop"), design.desktop);
    _optMyDocument = AddRadioButton(layout, QStringLiteral("optMyDocument"), design.personal);
    _optMyComputer = AddRadioButton(layout, QStringLiteral("optMyComputer"), design.myComputer);
    _optMyNetwork = AddRadioButton(layout, QStringLiteral("optMyNetwork"), design.network);
    _optFolderList = AddRadioButton(layout, QStringLiteral("optFolderList"), design.folderList);
    // The group is exclusive, so only one root can be on at a time; SetQuivetOption lifts this
    // briefly to show none.
    _roots = new QButtonGroup(page);
    for (QRadioButton* button : {_optDesktop, _optMyDocument, _optMyComputer, _optMyNetwork, _optFolderList}) {
        _roots->addButton(button);
    }
    // buttonToggled fires for the button turned off as well as the one turned on, so
    // UpdateEnabling may run twice per change; it only reads state.
    connect(_roots, &QButtonGroup::buttonToggled, this, &TfrmOPTION::optRootClick);

    const ListEditorNames names{QStringLiteral("lvwFolderList"),    tr("フォルダ名"),
                                QStringLiteral("txtFolder"),        QStringLiteral("cmdFolder"),
                                QStringLiteral("cmdFolderReplace"), QStringLiteral("cmdFolderAdd"),
                                QStringLiteral("cmdFolderDelete"),  tr("削除(&E)")};
    // The folder editor shows the platform's folder icon on every entry.
    _folderEditor =
        new TListEditor(ListEditorKind::Folder, names, QFileIconProvider().icon(QFileIconProvider::Folder), page);
    IndentedRow(layout)->addWidget(_folderEditor->Widget());
    connect(_folderEditor->BrowseButton(), &QPushButton::clicked, this, &TfrmOPTION::cmdFolderClick);
    return page;
}

QCheckBox* TfrmOPTION::AddCheckBox(QVBoxLayout* layout, const QString& objectName, const QString& caption) {
    auto* box = new QCheckBox(caption);
    box->setObjectName(objectName);
    layout->addWidget(box);
    return box;
}

QWidget* TfrmOPTION::BuildStampPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    _chkSpecialFile = AddCheckBox(layout, QStringLiteral("chkSpecialFile"), tr("特殊ファイルは無視する(&E) "));

    // The last-write choice is kept in a radio pair, which cannot show "neither"; two check boxes stand in
    // for it on screen and the hidden radio buttons follow them.
    auto* updateGroup = new QGroupBox(tr("更新日時"));
    auto* updateLayout = new QVBoxLayout(updateGroup);
    _optNewUpdate = AddRadioButton(updateLayout, QStringLiteral("optNewUpdate"), tr("最新のファイルに合わせる(&N) "));
    _optOldUpdate = AddRadioButton(updateLayout, QStringLiteral("optOldUpdate"), tr("最も古いファイルに合わせる(&U)"));
    for (QRadioButton* radio : {_optNewUpdate, _optOldUpdate}) {
        // Auto-exclusivity is off so the pair can hold both off, which MirrorIntoRadio relies on.
        radio->setAutoExclusive(false);
        radio->hide();
    }
    // The boxes copy the radios' captions, so one translated string serves both.
    _chkNewUpdate = AddCheckBox(updateLayout, QStringLiteral("chkNewUpdate"), _optNewUpdate->text());
    _chkOldUpdate = AddCheckBox(updateLayout, QStringLiteral("chkOldUpdate"), _optOldUpdate->text());
    layout->addWidget(updateGroup);

    auto* createGroup = new QGroupBox(tr("作成日時"));
    auto* createLayout = new QVBoxLayout(createGroup);
    _chkNewCreate = AddCheckBox(createLayout, QStringLiteral("chkNewCreate"), tr("最新のファイルに合わせる(&C) "));
    _chkOldCreate = AddCheckBox(createLayout, QStringLiteral("chkOldCreate"), tr("最も古いファイルに合わせる(&O)"));
    layout->addWidget(createGroup);

    _chkZipLzh = AddCheckBox(layout, QStringLiteral("chkZipLzh"), tr("圧縮（zip, lzh 形式）の中まで参照する(&Z) "));
    _chkSubFile = AddCheckBox(layout, QStringLiteral("chkSubFile"), tr("サブフォルダの下位を参照しない(&K)"));
    _chkSubFolder = AddCheckBox(layout, QStringLiteral("chkSubFolder"), tr("サブフォルダを参照しない(&B)"));
    _chkUpdateToRoot =
        AddCheckBox(layout, QStringLiteral("chkUpdateToRoot"), tr("ルートまで上位フォルダを更新する(&R)"));
    _chkIsStampWithoutFiles =
        AddCheckBox(layout, QStringLiteral("chkIsStampWithoutFiles"), tr("ファイルが無いフォルダを更新する(&M)"));
    layout->addStretch();

    // clicked fires only on user action, unlike toggled, so the setChecked calls in
    // SetQuivetOption do not clear partners while loading.
    for (QCheckBox* box : {_chkNewUpdate, _chkOldUpdate, _chkNewCreate, _chkOldCreate, _chkSubFile, _chkSubFolder}) {
        connect(box, &QCheckBox::clicked, this, [this, box] { chkCheckClick(box); });
    }

    auto* endGroup = new QGroupBox(tr("終了時"));
    auto* endLayout = new QVBoxLayout(endGroup);
    _chkClipLog = AddCheckBox(endLayout, QStringLiteral("chkClipLog"), tr("一覧をクリップボードにコピーする(&L)"));
    _chkSaveLog = AddCheckBox(endLayout, QStringLiteral("chkSaveLog"), tr("一覧をファイルに保存する(&F)"));
    _txtLogFile = new QLineEdit;
    _txtLogFile->setObjectName(QStringLiteral("txtLogFile"));
    _cmdLogFile = CreateBrowseButton(QStringLiteral("cmdLogFile"));
    QHBoxLayout* logRow = IndentedRow(endLayout);
    logRow->addWidget(_txtLogFile);
    logRow->addWidget(_cmdLogFile);
    layout->addWidget(endGroup);
    // toggled also fires on changes made by code, so loading a value updates the log-file controls
    // too.
    connect(_chkSaveLog, &QCheckBox::toggled, this, &TfrmOPTION::UpdateEnabling);
    connect(_cmdLogFile, &QPushButton::clicked, this, &TfrmOPTION::cmdLogFileClick);
    return page;
}

QWidget* TfrmOPTION::BuildDetailPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    _chkDateFile =
        AddCheckBox(layout, QStringLiteral("chkDateFile"), tr("日時形式のファイル名からタイムスタンプを設定する(&T)"));
    _chkStampExifFile =
        AddCheckBox(layout, QStringLiteral("chkStampExifFile"), tr("Exif からタイムスタンプを設定する(&X)"));
    _chkStampMediaFile = AddCheckBox(layout, QStringLiteral("chkStampMediaFile"),
                                     tr("HEIC・RAW・動画などの日時からもタイムスタンプを設定する(&V)"));
    _chkEmptyFolder =
        AddCheckBox(layout, QStringLiteral("chkEmptyFolder"), tr("空のフォルダにタイムスタンプを設定する(&E)"));
    _txtEmptyFolder = new QDateEdit;
    _txtEmptyFolder->setObjectName(QStringLiteral("txtEmptyFolder"));
    // The time part of the format is literal text. Only the date can be edited; the time of day is
    // kept in _emptyFolderMillisecondOfDay.
    _txtEmptyFolder->setDisplayFormat(QStringLiteral("yyyy/MM/dd 00:00:00"));
    _txtEmptyFolder->setDateRange(kEarliestEmptyFolderDate, kLatestEmptyFolderDate);
    _txtEmptyFolder->setCalendarPopup(false);
    QHBoxLayout* dateRow = IndentedRow(layout);
    dateRow->addWidget(_txtEmptyFolder);
    dateRow->addStretch();

    _chkFileSize = AddCheckBox(layout, QStringLiteral("chkFileSize"), tr("無視するファイルをサイズで指定する(&S)"));
    _txtFileSize = new QSpinBox;
    _txtFileSize->setObjectName(QStringLiteral("txtFileSize"));
    _txtFileSize->setRange(0, kMaxFileSizeBytes);
    _txtFileSize->setSingleStep(1);
    _txtFileSize->setMinimumWidth(_txtFileSize->fontMetrics().horizontalAdvance(QStringLiteral("999999999")) + 40);
    QHBoxLayout* sizeRow = IndentedRow(layout);
    sizeRow->addWidget(_txtFileSize);
    sizeRow->addWidget(new QLabel(tr("バイト以下")));
    sizeRow->addStretch();

    // A camera with a wrong clock must not date every folder above its pictures.
    _chkFutureDates = AddCheckBox(layout, QStringLiteral("chkFutureDates"), tr("未来の日時のファイルを無視する"));
    _txtFutureDays = new QSpinBox;
    _txtFutureDays->setObjectName(QStringLiteral("txtFutureDays"));
    _txtFutureDays->setRange(kMinFutureDays, kMaxFutureDays);
    _txtFutureDays->setSingleStep(1);
    QHBoxLayout* futureRow = IndentedRow(layout);
    futureRow->addWidget(new QLabel(tr("現在から")));
    futureRow->addWidget(_txtFutureDays);
    futureRow->addWidget(new QLabel(tr("日より後")));
    futureRow->addStretch();

    _chkExcludePath =
        AddCheckBox(layout, QStringLiteral("chkExcludePath"), tr("無視するパス名を正規表現で指定する(&G)"));
    const ListEditorNames names{QStringLiteral("lvwExcludePath"), tr("パス名"),
                                QStringLiteral("txtPath"),        QStringLiteral("cmdPath"),
                                QStringLiteral("cmdPathReplace"), QStringLiteral("cmdPathAdd"),
                                QStringLiteral("cmdPathDelete"),  tr("削除(&D)")};
    _pathEditor = new TListEditor(ListEditorKind::Pattern, names, QIcon(), page);
    IndentedRow(layout)->addWidget(_pathEditor->Widget());

    // Each of these boxes governs a control in UpdateEnabling, so every toggle recomputes the
    // enabling.
    for (QCheckBox* box : {_chkStampExifFile, _chkEmptyFolder, _chkFileSize, _chkFutureDates, _chkExcludePath}) {
        connect(box, &QCheckBox::toggled, this, &TfrmOPTION::UpdateEnabling);
    }
    connect(_pathEditor->BrowseButton(), &QPushButton::clicked, this, &TfrmOPTION::cmdPathClick);
    return page;
}

// The plain bool options, one check box each. The two last-write flags, which go through radios,
// and StampWithoutFiles, an int, are handled separately. A new bool option with its own box needs
// only an entry here to load and save.
std::vector<std::pair<bool TQuivetOption::*, QCheckBox*>> TfrmOPTION::CheckBoxFields() const {
    return {{&TQuivetOption::IgnoreSpecialFile, _chkSpecialFile}, {&TQuivetOption::StampNewCreate, _chkNewCreate},
            {&TQuivetOption::StampOldCreate, _chkOldCreate},      {&TQuivetOption::StampZipLzh, _chkZipLzh},
            {&TQuivetOption::IgnoreSubFile, _chkSubFile},         {&TQuivetOption::IgnoreSubFolder, _chkSubFolder},
            {&TQuivetOption::UpdateToRoot, _chkUpdateToRoot},     {&TQuivetOption::ClipLogList, _chkClipLog},
            {&TQuivetOption::SaveLogFile, _chkSaveLog},           {&TQuivetOption::StampDateFile, _chkDateFile},
            {&TQuivetOption::StampExifFile, _chkStampExifFile},   {&TQuivetOption::StampEmptyFolder, _chkEmptyFolder},
            {&TQuivetOption::IgnoreFileSize, _chkFileSize},       {&TQuivetOption::IgnoreExcludePath, _chkExcludePath},
            {&TQuivetOption::IgnoreFutureDates, _chkFutureDates}, {&TQuivetOption::StampMediaFile, _chkStampMediaFile}};
}

// The order matters to SetQuivetOption, where the last root flag that is on wins.
std::vector<std::pair<bool TQuivetOption::*, QRadioButton*>> TfrmOPTION::RootFields() const {
    return {{&TQuivetOption::IsDesktop, _optDesktop},
            {&TQuivetOption::IsMyDocument, _optMyDocument},
            {&TQuivetOption::IsMyComputer, _optMyComputer},
            {&TQuivetOption::IsMyNetwork, _optMyNetwork},
            {&TQuivetOption::IsFolderList, _optFolderList}};
}

void TfrmOPTION::SetQuivetOption(const TQuivetOption& option) {
    // At most one root is on: as with radio buttons set one after the other, the last flag that is on wins.
    // The group must let go of its exclusivity to show none.
    QRadioButton* chosen = nullptr;
    for (const auto& [field, radio] : RootFields()) {
        // Example: with IsDesktop and IsFolderList both on, chosen ends at _optFolderList; with
        // none on, it stays nullptr and every root is off.
        chosen = option.*field ? radio : chosen;
    }
    // An exclusive group will not let its checked button go off, so exclusivity is dropped while
    // the roots are set.
    _roots->setExclusive(false);
    for (const auto& [field, radio] : RootFields()) {
        radio->setChecked(radio == chosen);
    }
    _roots->setExclusive(true);

    for (const auto& [field, box] : CheckBoxFields()) {
        box->setChecked(option.*field);
    }
    // Example: with both flags on, the first call turns new on and old off, and the second turns
    // old on and new off, so old wins. With both flags off, both radios stay off.
    MirrorIntoRadio(_optNewUpdate, _optOldUpdate, option.StampNewUpdate);
    MirrorIntoRadio(_optOldUpdate, _optNewUpdate, option.StampOldUpdate);
    _chkNewUpdate->setChecked(_optNewUpdate->isChecked());
    _chkOldUpdate->setChecked(_optOldUpdate->isChecked());
    _chkIsStampWithoutFiles->setChecked(option.StampWithoutFiles != 0);
    _txtLogFile->setText(QString::fromStdString(option.LogFileName));

    // Example: a time of 12:30:00.000 gives (12*60+30)*60*1000 = 45,000,000 ms, kept for
    // GetQuivetOption because the date edit holds no time.
    const DateTimeFields date = DecodeDateTime(option.EmptyFolderTime);
    _txtEmptyFolder->setDate(QDate(date.year, date.month, date.day));
    _emptyFolderMillisecondOfDay = ((date.hour * 60 + date.minute) * 60 + date.second) * 1000 + date.millisecond;
    _txtFileSize->setValue(option.FileSizeBytes);
    _txtFutureDays->setValue(option.FutureDateDays);

    _folderEditor->Fill(option.FolderListItems);
    _pathEditor->Fill(option.ExcludePathItems);
    _folderEditor->ClearEdit();
    _pathEditor->ClearEdit();

    _stampExifSeconds = option.StampExifSeconds;
    _simulationMode = option.SimulationMode;
    // Called last so the enabling matches even where setChecked changed nothing and sent no
    // signal.
    UpdateEnabling();
}

TQuivetOption TfrmOPTION::GetQuivetOption() const {
    TQuivetOption option;
    option.Version = 115;
    option.IsValid = true;
    for (const auto& [field, radio] : RootFields()) {
        option.*field = radio->isChecked();
    }
    // The selected folder is not part of this dialog, so it always goes out empty.
    option.SelectedFolder.clear();
    option.FolderListItems = _folderEditor->Text();
    for (const auto& [field, box] : CheckBoxFields()) {
        option.*field = box->isChecked();
    }
    option.StampNewUpdate = _optNewUpdate->isChecked();
    option.StampOldUpdate = _optOldUpdate->isChecked();
    option.StampWithoutFiles = _chkIsStampWithoutFiles->isChecked() ? 1 : 0;
    option.LogFileName = _txtLogFile->text().toStdString();

    const QDate date = _txtEmptyFolder->date();
    const int ms = _emptyFolderMillisecondOfDay;
    // Example: 45,000,000 ms gives hour 12, minute 750 % 60 = 30, second 45,000 % 60 = 0 and
    // millisecond 0. A date that EncodeDateTime rejects falls back to kDefaultEmptyFolderTime.
    option.EmptyFolderTime = EncodeDateTime({date.year(), date.month(), date.day(), ms / 3600000, ms / 60000 % 60,
                                             ms / 1000 % 60, ms % 1000})
                                 .value_or(kDefaultEmptyFolderTime);
    option.FileSizeBytes = _txtFileSize->value();
    option.FutureDateDays = _txtFutureDays->value();
    option.ExcludePathItems = _pathEditor->Text();
    // The hidden values return unchanged from the last SetQuivetOption.
    option.StampExifSeconds = _stampExifSeconds;
    option.SimulationMode = _simulationMode;
    return option;
}

// Replaces the design captions the root page was built with.
void TfrmOPTION::SetRootCaptions(const RootCaptions& captions) {
    _optDesktop->setText(captions.desktop);
    _optMyDocument->setText(captions.personal);
    _optMyComputer->setText(captions.myComputer);
    _optMyNetwork->setText(captions.network);
    _optFolderList->setText(captions.folderList);
}

void TfrmOPTION::SetUpdateToRootCaption(const QString& caption) {
    _chkUpdateToRoot->setText(caption);
}

void TfrmOPTION::TurnPage(int step) {
    const int count = _pages->count();
    // Adding count keeps the index non-negative: with 3 pages, step -1 from page 0 gives (0 - 1 +
    // 3) % 3 = 2, the last page.
    _pages->setCurrentIndex((_pages->currentIndex() + step + count) % count);
}

void TfrmOPTION::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Keyboard users land on the root that is on, as in a radio group, not on the group's first button.
    if (_pages->currentWidget() == _rootPage) {
        if (QAbstractButton* checked = _roots->checkedButton()) {
            checked->setFocus(Qt::TabFocusReason);
        }
    }
}

void TfrmOPTION::optRootClick() {
    UpdateEnabling();
}

// Three pairs act as "at most one": any click on either box clears the other. For the last-write
// pair, the radios are then mirrored. For example, checking chkOldUpdate while chkNewUpdate is on
// clears the new box, turns the old radio on and turns the new radio off.
void TfrmOPTION::chkCheckClick(QCheckBox* clicked) {
    const std::pair<QCheckBox*, QCheckBox*> pairs[] = {
        {_chkNewUpdate, _chkOldUpdate}, {_chkNewCreate, _chkOldCreate}, {_chkSubFile, _chkSubFolder}};
    for (const auto& [first, second] : pairs) {
        if (clicked == first || clicked == second) {
            (clicked == first ? second : first)->setChecked(false);
        }
    }
    if (clicked == _chkNewUpdate) {
        MirrorIntoRadio(_optNewUpdate, _optOldUpdate, clicked->isChecked());
    } else if (clicked == _chkOldUpdate) {
        MirrorIntoRadio(_optOldUpdate, _optNewUpdate, clicked->isChecked());
    }
}

void TfrmOPTION::UpdateEnabling() {
    // An unchecked governor only disables its controls. Their values stay, and GetQuivetOption
    // still reads them.
    _folderEditor->SetActive(_optFolderList->isChecked());
    _txtLogFile->setEnabled(_chkSaveLog->isChecked());
    _cmdLogFile->setEnabled(_chkSaveLog->isChecked());
    _txtEmptyFolder->setEnabled(_chkEmptyFolder->isChecked());
    _txtFileSize->setEnabled(_chkFileSize->isChecked());
    _txtFutureDays->setEnabled(_chkFutureDates->isChecked());
    // The media formats widen the photo step; without it they would do nothing.
    _chkStampMediaFile->setEnabled(_chkStampExifFile->isChecked());
    _pathEditor->SetActive(_chkExcludePath->isChecked());
}

void TfrmOPTION::cmdLogFileClick() {
    QFileDialog chooser(this);
    chooser.setObjectName(QStringLiteral("dlgLogFile"));
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension gets ".csv", matching the CSV filter chosen below as the
    // one first offered.
    chooser.setDefaultSuffix(QStringLiteral("csv"));
    const QStringList filters{tr("テキスト (タブ区切り) (*.txt)"), tr("CSV (カンマ区切り) (*.csv)"),
                              tr("すべてのファイル (*.*)")};
    chooser.setNameFilters(filters);
    chooser.selectNameFilter(filters[1]);
    // The chooser opens at the log file name currently in the text box.
    chooser.selectFile(_txtLogFile->text());
    PlaceOnScreen(chooser, this);
    if (chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty()) {
        // Separators are converted to native form, so on Windows the box shows backslashes.
        _txtLogFile->setText(QDir::toNativeSeparators(chooser.selectedFiles().constFirst()));
    }
}

void TfrmOPTION::cmdFolderClick() {
    QFileDialog chooser(this);
    chooser.setObjectName(QStringLiteral("dlgFolder"));
    chooser.setFileMode(QFileDialog::Directory);
    chooser.setOption(QFileDialog::ShowDirsOnly);
    PlaceOnScreen(chooser, this);
    if (chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty()) {
        // The chosen folder is handed to the folder editor's Offer rather than added to the list
        // here.
        _folderEditor->Offer(QDir::toNativeSeparators(chooser.selectedFiles().constFirst()));
    }
}

void TfrmOPTION::cmdPathClick() {
    // A new menu is made on every click. WA_DeleteOnClose frees it once it closes, and popup
    // returns without waiting for a choice.
    QMenu* menu = CreateExamplePatternMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu, &QMenu::triggered, this, &TfrmOPTION::popupItemClick);
    menu->popup(QCursor::pos());
}

void TfrmOPTION::popupItemClick(QAction* item) {
    // The disabled heading carries no data, so only example items reach the path editor.
    if (item->data().isValid()) {
        _pathEditor->Offer(item->data().toString());
    }
}

// Lets the shared popup menu act on the list of the page on show. The stamp page has no list,
// hence nullptr.
QTreeWidget* TfrmOPTION::ShownList() const {
    if (_pages->currentWidget() == _rootPage) {
        return _folderEditor->List();
    }
    if (_pages->currentWidget() == _detailPage) {
        return _pathEditor->List();
    }
    return nullptr;
}

} // namespace quivet
