<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>quivet::ExamplePatterns</name>
    <message>
        <source>Git の管理情報(.git フォルダの中)</source>
        <translation>Git data (inside .git folders)</translation>
    </message>
    <message>
        <source>キャッシュフォルダの中(.cache)</source>
        <translation>Inside cache folders (.cache)</translation>
    </message>
    <message>
        <source>エディタのバックアップファイル(*~)</source>
        <translation>Editor backup files (*~)</translation>
    </message>
    <message>
        <source>バックアップファイル(*.bak)</source>
        <translation>Backup files (*.bak)</translation>
    </message>
    <message>
        <source>VSS の管理情報(mssccprj.scc)</source>
        <translation>VSS control files (mssccprj.scc)</translation>
    </message>
    <message>
        <source>Program Files 配下のデータファイル(*.dat)</source>
        <translation>Data files under Program Files (*.dat)</translation>
    </message>
    <message>
        <source>お気に入り配下以外のショートカット(*.url)</source>
        <translation>Shortcuts outside Favorites (*.url)</translation>
    </message>
    <message>
        <source>▼（正規表現の例）&amp;</source>
        <translation>▼ (examples of regular expressions)&amp;</translation>
    </message>
</context>
<context>
    <name>quivet::FailureCaption</name>
    <message>
        <source>フォルダを読めません: %1</source>
        <translation>cannot read folder: %1</translation>
    </message>
    <message>
        <source>日時を設定できません: %1</source>
        <translation>cannot set times: %1</translation>
    </message>
    <message>
        <source>日時を設定できません: ファイルシステムが %1 という日時を保持できません</source>
        <translation>cannot set times: the file system cannot hold the date %1</translation>
    </message>
    <message>
        <source>日時を設定できません: 元に戻すための記録を書けません: %1</source>
        <translation>cannot set times: the undo journal cannot be written: %1</translation>
    </message>
    <message>
        <source>日時を設定できません: 元に戻すための記録に今の日時を読めません</source>
        <translation>cannot set times: its times cannot be read for the undo journal</translation>
    </message>
    <message>
        <source>このファイルシステムでは作成日時を設定できません</source>
        <translation>creation times cannot be set on this file system</translation>
    </message>
    <message>
        <source>ファイルシステムが書き込んだのとは別の日時を保存しました</source>
        <translation>the file system stored another time than was written</translation>
    </message>
    <message>
        <source>開けません: %1</source>
        <translation>cannot be opened: %1</translation>
    </message>
    <message>
        <source>日時を読めません</source>
        <translation>its times cannot be read</translation>
    </message>
    <message>
        <source>パスがシンボリックリンクを通るようになっています: そのまま残します</source>
        <translation>its path now passes through a symbolic link: left as it is</translation>
    </message>
    <message>
        <source>フォルダではなくなっています</source>
        <translation>is no longer a folder</translation>
    </message>
    <message>
        <source>ファイルではなくなっています</source>
        <translation>is no longer a file</translation>
    </message>
    <message>
        <source>実行の後に変更されています: そのまま残します</source>
        <translation>changed after the run: left as it is</translation>
    </message>
</context>
<context>
    <name>quivet::TFolderListPanel</name>
    <message>
        <source>フォルダ名</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>フォルダリスト</source>
        <translation>Folder list</translation>
    </message>
</context>
<context>
    <name>quivet::TInputDateDialog</name>
    <message>
        <source>%1日時を入力してください。</source>
        <translation>Enter the %1 time.</translation>
    </message>
    <message>
        <source>※フォルダ配下のファイルの%1日時も変更されます。</source>
        <translation>* The %1 times of the files in the folder change too.</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>quivet::TListEditor</name>
    <message>
        <source>置換(&amp;R)</source>
        <translation>&amp;Replace</translation>
    </message>
    <message>
        <source>追加(&amp;A)</source>
        <translation>&amp;Add</translation>
    </message>
</context>
<context>
    <name>quivet::TListPopupMenu</name>
    <message>
        <source>すべてチェック(&amp;C)</source>
        <translation>&amp;Check All</translation>
    </message>
    <message>
        <source>すべて選択(&amp;L)</source>
        <translation>Se&amp;lect All</translation>
    </message>
    <message>
        <source>リストから削除(&amp;D)</source>
        <translation>&amp;Delete from List</translation>
    </message>
    <message>
        <source>↑上に移動(&amp;U)</source>
        <translation>↑ Move &amp;Up</translation>
    </message>
    <message>
        <source>↓下に移動(&amp;O)</source>
        <translation>↓ Move D&amp;own</translation>
    </message>
</context>
<context>
    <name>quivet::TResultsModel</name>
    <message>
        <source>結果</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>フォルダ名</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>フォルダ名／ファイル名</source>
        <translation>Folder / file</translation>
    </message>
    <message>
        <source>更新日時</source>
        <translation>Last write</translation>
    </message>
    <message>
        <source>元更新日時</source>
        <translation>Previous last write</translation>
    </message>
    <message>
        <source>作成日時</source>
        <translation>Created</translation>
    </message>
    <message>
        <source>元作成日時</source>
        <translation>Previously created</translation>
    </message>
</context>
<context>
    <name>quivet::TShellTreeView</name>
    <message>
        <source>このコンピューターにマウントされたネットワーク共有（NFS、SMB/CIFS、SSHFS など）です。ほかのコンピューターを探して一覧にすることはしません。</source>
        <translation>The network shares mounted on this computer (NFS, SMB/CIFS, SSHFS and the like). Quivet does not browse the network for other computers.</translation>
    </message>
    <message>
        <source>（マウントされたネットワーク共有はありません）</source>
        <translation>(no network shares are mounted)</translation>
    </message>
    <message>
        <source>フォルダ</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>フォルダツリー</source>
        <translation>Folder tree</translation>
    </message>
    <message>
        <source>デスクトップ</source>
        <translation>Desktop</translation>
    </message>
    <message>
        <source>ドキュメント</source>
        <translation>Documents</translation>
    </message>
    <message>
        <source>コンピューター</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source>ネットワーク</source>
        <translation>Network</translation>
    </message>
</context>
<context>
    <name>quivet::TVSTUtils</name>
    <message>
        <source>更新</source>
        <translation>last-write</translation>
    </message>
    <message>
        <source>作成</source>
        <translation>creation</translation>
    </message>
    <message>
        <source>%1 に合わせる(&amp;H)</source>
        <translation>Match &amp;Entered Time %1</translation>
    </message>
    <message>
        <source>%1 に合わせる(&amp;S)</source>
        <translation>Match &amp;Entered Time %1</translation>
    </message>
    <message>
        <source>%1（%2 個、%3 秒）</source>
        <translation>%1 (%2 items, %3 s)</translation>
    </message>
    <message>
        <source>ツリー表示には数秒から数分かかる場合があります。</source>
        <translation>Showing the tree may take from a few seconds to a few minutes.</translation>
    </message>
</context>
<context>
    <name>quivet::TfrmOPTION</name>
    <message>
        <source>オプション設定</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>起動時のフォルダ</source>
        <translation>Start-up Folder</translation>
    </message>
    <message>
        <source>タイムスタンプ更新</source>
        <translation>Timestamps</translation>
    </message>
    <message>
        <source>詳細設定</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>フォルダ名</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>削除(&amp;E)</source>
        <translation>D&amp;elete</translation>
    </message>
    <message>
        <source>特殊ファイルは無視する(&amp;E) </source>
        <translation>Ignore sp&amp;ecial files</translation>
    </message>
    <message>
        <source>更新日時</source>
        <translation>Last-write time</translation>
    </message>
    <message>
        <source>最新のファイルに合わせる(&amp;N) </source>
        <translation>Match the &amp;newest file</translation>
    </message>
    <message>
        <source>最も古いファイルに合わせる(&amp;U)</source>
        <translation>Match the &amp;oldest file</translation>
    </message>
    <message>
        <source>作成日時</source>
        <translation>Creation time</translation>
    </message>
    <message>
        <source>最新のファイルに合わせる(&amp;C) </source>
        <translation>Match the newes&amp;t file</translation>
    </message>
    <message>
        <source>最も古いファイルに合わせる(&amp;O)</source>
        <translation>Match the ol&amp;dest file</translation>
    </message>
    <message>
        <source>圧縮（zip, lzh 形式）の中まで参照する(&amp;Z) </source>
        <translation>Look inside compressed files (&amp;zip, lzh)</translation>
    </message>
    <message>
        <source>サブフォルダの下位を参照しない(&amp;K)</source>
        <translation>Ignore contents &amp;below subfolders</translation>
    </message>
    <message>
        <source>サブフォルダを参照しない(&amp;B)</source>
        <translation>Ignore s&amp;ubfolders</translation>
    </message>
    <message>
        <source>ルートまで上位フォルダを更新する(&amp;R)</source>
        <translation>Update parent folders up to the &amp;root</translation>
    </message>
    <message>
        <source>ファイルが無いフォルダを更新する(&amp;M)</source>
        <translation>Update folders &amp;without files</translation>
    </message>
    <message>
        <source>終了時</source>
        <translation>When a run ends</translation>
    </message>
    <message>
        <source>一覧をクリップボードにコピーする(&amp;L)</source>
        <translation>Copy the &amp;list to the clipboard</translation>
    </message>
    <message>
        <source>一覧をファイルに保存する(&amp;F)</source>
        <translation>Save the list to a &amp;file</translation>
    </message>
    <message>
        <source>日時形式のファイル名からタイムスタンプを設定する(&amp;T)</source>
        <translation>Take times from da&amp;te-like file names</translation>
    </message>
    <message>
        <source>Exif からタイムスタンプを設定する(&amp;X)</source>
        <translation>Take times from E&amp;xif data</translation>
    </message>
    <message>
        <source>HEIC・RAW・動画などの日時からもタイムスタンプを設定する(&amp;V)</source>
        <translation>Also take times from HEIC, RAW and &amp;video files</translation>
    </message>
    <message>
        <source>空のフォルダにタイムスタンプを設定する(&amp;E)</source>
        <translation>Give &amp;empty folders a time</translation>
    </message>
    <message>
        <source>無視するファイルをサイズで指定する(&amp;S)</source>
        <translation>Ignore files by &amp;size</translation>
    </message>
    <message>
        <source>バイト以下</source>
        <translation>bytes or smaller</translation>
    </message>
    <message>
        <source>未来の日時のファイルを無視する</source>
        <translation>Ignore files dated in the future</translation>
    </message>
    <message>
        <source>現在から</source>
        <translation>more than</translation>
    </message>
    <message>
        <source>日より後</source>
        <translation>days from now</translation>
    </message>
    <message>
        <source>無視するパス名を正規表現で指定する(&amp;G)</source>
        <translation>Ignore paths matching re&amp;gular expressions</translation>
    </message>
    <message>
        <source>パス名</source>
        <translation>Path</translation>
    </message>
    <message>
        <source>削除(&amp;D)</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>テキスト (タブ区切り) (*.txt)</source>
        <translation>Text, tab-separated (*.txt)</translation>
    </message>
    <message>
        <source>CSV (カンマ区切り) (*.csv)</source>
        <translation>CSV, comma-separated (*.csv)</translation>
    </message>
    <message>
        <source>すべてのファイル (*.*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>デスクトップ(&amp;D)</source>
        <translation>&amp;Desktop</translation>
    </message>
    <message>
        <source>マイドキュメント(&amp;O)</source>
        <translation>D&amp;ocuments</translation>
    </message>
    <message>
        <source>マイコンピュータ(&amp;C)</source>
        <translation>&amp;Computer</translation>
    </message>
    <message>
        <source>マイネットワーク(&amp;N)</source>
        <translation>&amp;Network</translation>
    </message>
    <message>
        <source>フォルダリスト(&amp;L)</source>
        <translation>Folder &amp;list</translation>
    </message>
    <message>
        <source>オプション設定ファイル (*.fl)</source>
        <translation>Option settings files (*.fl)</translation>
    </message>
    <message>
        <source>この正規表現は使えません（%1 文字目）: %2</source>
        <translation>This regular expression cannot be used (character %1): %2</translation>
    </message>
</context>
<context>
    <name>quivet::TfrmQuivet</name>
    <message>
        <source>以前の実行を元に戻す(&amp;P)</source>
        <translation>Undo a &amp;Previous Run</translation>
    </message>
    <message>
        <source>%1 の実行 (%2 個の項目)</source>
        <translation>Run of %1 (%2 items)</translation>
    </message>
    <message>
        <source>中止しています...</source>
        <translation>Stopping...</translation>
    </message>
    <message>
        <source>%1 / %2 個</source>
        <translation>%1 of %2 items</translation>
    </message>
    <message>
        <source>元に戻すのを中止しました。 戻した項目 %1、変更されていたため残した項目 %2、失敗 %3</source>
        <translation>Undo stopped. Restored: %1, left because changed since: %2, failed: %3</translation>
    </message>
    <message>
        <source>フォルダリスト (*.fl)</source>
        <translation>Folder lists (*.fl)</translation>
    </message>
    <message>
        <source>フォルダツリーのルートを変更します。</source>
        <translation>Changes the root of the folder tree.</translation>
    </message>
    <message>
        <source>開始(&amp;S)</source>
        <translation>&amp;Start</translation>
    </message>
    <message>
        <source>開始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>中止(&amp;P)</source>
        <translation>Sto&amp;p</translation>
    </message>
    <message>
        <source>中止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>最新のファイルに合わせる(&amp;N)</source>
        <translation>Match the &amp;Newest File</translation>
    </message>
    <message>
        <source>更新日時を最新のファイルに合わせます。</source>
        <translation>Sets the last-write time to the newest file&apos;s.</translation>
    </message>
    <message>
        <source>最も古いファイルに合わせる(&amp;U)</source>
        <translation>Match the &amp;Oldest File</translation>
    </message>
    <message>
        <source>更新日時を最も古いファイルに合わせます。</source>
        <translation>Sets the last-write time to the oldest file&apos;s.</translation>
    </message>
    <message>
        <source>最新のファイルに合わせる(&amp;C)</source>
        <translation>Match the &amp;Newest File</translation>
    </message>
    <message>
        <source>作成日時を最新のファイルに合わせます。</source>
        <translation>Sets the creation time to the newest file&apos;s.</translation>
    </message>
    <message>
        <source>最も古いファイルに合わせる(&amp;O)</source>
        <translation>Match the &amp;Oldest File</translation>
    </message>
    <message>
        <source>作成日時を最も古いファイルに合わせます。</source>
        <translation>Sets the creation time to the oldest file&apos;s.</translation>
    </message>
    <message>
        <source>無視する</source>
        <translation>Ignore</translation>
    </message>
    <message>
        <source>特殊ファイルは無視します。</source>
        <translation>Ignores special files.</translation>
    </message>
    <message>
        <source>デスクトップ(&amp;D)</source>
        <translation>&amp;Desktop</translation>
    </message>
    <message>
        <source>ドキュメント(&amp;P)</source>
        <translation>Document&amp;s</translation>
    </message>
    <message>
        <source>コンピューター(&amp;C)</source>
        <translation>&amp;Computer</translation>
    </message>
    <message>
        <source>ネットワーク(&amp;N)</source>
        <translation>&amp;Network</translation>
    </message>
    <message>
        <source>試行(シミュレーションモード)(&amp;T)</source>
        <translation>&amp;Trial Run (Simulation)</translation>
    </message>
    <message>
        <source>試行</source>
        <translation>Trial</translation>
    </message>
    <message>
        <source>圧縮（zip, lzh 形式）の中まで参照する(&amp;Z)</source>
        <translation>Look Inside &amp;Compressed Files (zip, lzh)</translation>
    </message>
    <message>
        <source>サブフォルダの下位を参照しない(&amp;K)</source>
        <translation>Ignore Contents &amp;Below Subfolders</translation>
    </message>
    <message>
        <source>サブフォルダを参照しない(&amp;B)</source>
        <translation>Ignore S&amp;ubfolders</translation>
    </message>
    <message>
        <source>ルートまで上位フォルダを更新する(&amp;R)</source>
        <translation>Update Parent Folders up to the &amp;Root</translation>
    </message>
    <message>
        <source>ファイルが無いフォルダを更新する(&amp;M)</source>
        <translation>Update Folders Without &amp;Files</translation>
    </message>
    <message>
        <source>開く(&amp;O)...</source>
        <translation>&amp;Open Settings File...</translation>
    </message>
    <message>
        <source>フォルダツリーを最新の情報に更新(&amp;F)</source>
        <translation>Re&amp;fresh Folder Tree</translation>
    </message>
    <message numerus="yes">
        <source>ほか %n 個のフォルダ</source>
        <translation>
            <numerusform>and %n more folder</numerusform>
            <numerusform>and %n more folders</numerusform>
        </translation>
    </message>
    <message>
        <source>更新日時: %1</source>
        <translation>Last-write time: %1</translation>
    </message>
    <message>
        <source>作成日時: %1</source>
        <translation>Creation time: %1</translation>
    </message>
    <message>
        <source>次のフォルダと、その中のすべてのファイルとフォルダに、入力した日時を設定します。</source>
        <translation>The typed-in date is written to these folders and to every file and folder inside them.</translation>
    </message>
    <message>
        <source>今後この確認をしない(&amp;D)</source>
        <translation>&amp;Don&apos;t ask again</translation>
    </message>
    <message>
        <source>この項目を開くプログラムがありません: %1</source>
        <translation>No program is set up to open this item: %1</translation>
    </message>
    <message>
        <source>メニューを開く</source>
        <translation>Open Menu</translation>
    </message>
    <message>
        <source>設定(&amp;E)...</source>
        <translation>S&amp;ettings...</translation>
    </message>
    <message>
        <source>オプション設定のダイアログを開きます。</source>
        <translation>Opens the options dialog.</translation>
    </message>
    <message>
        <source>保存(&amp;S)...</source>
        <translation>&amp;Save...</translation>
    </message>
    <message>
        <source>Quivet ヘルプ(&amp;C)</source>
        <translation>Quivet &amp;Help</translation>
    </message>
    <message>
        <source>フォルダリスト(&amp;L)</source>
        <translation>Folder &amp;List</translation>
    </message>
    <message>
        <source>フォルダリストを開く(&amp;O)...</source>
        <translation>Open Folder L&amp;ist...</translation>
    </message>
    <message>
        <source>名前を付けて保存(&amp;S)...</source>
        <translation>&amp;Save As...</translation>
    </message>
    <message>
        <source>フォルダを追加(&amp;A)</source>
        <translation>&amp;Add Folder</translation>
    </message>
    <message>
        <source>すべてチェック(&amp;C)</source>
        <translation>&amp;Check All</translation>
    </message>
    <message>
        <source>すべて選択(&amp;L)</source>
        <translation>Se&amp;lect All</translation>
    </message>
    <message>
        <source>リストから削除(&amp;D)</source>
        <translation>&amp;Delete from List</translation>
    </message>
    <message>
        <source>↑上に移動(&amp;U)</source>
        <translation>↑ Move &amp;Up</translation>
    </message>
    <message>
        <source>↓下に移動(&amp;O)</source>
        <translation>↓ Move D&amp;own</translation>
    </message>
    <message>
        <source>名前を付けて保存(&amp;A)...</source>
        <translation>Save Results &amp;As...</translation>
    </message>
    <message>
        <source>直前の実行を元に戻す(&amp;U)...</source>
        <translation>&amp;Undo Last Run...</translation>
    </message>
    <message>
        <source>Undo last run: 直前の実行が変更した日時を元に戻します</source>
        <translation>Undo last run: restores the times the last run changed</translation>
    </message>
    <message>
        <source>開く(&amp;O)</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>一覧をクリップボードにコピー(&amp;C)</source>
        <translation>&amp;Copy List to Clipboard</translation>
    </message>
    <message>
        <source>入力日時に合わせる(&amp;H)</source>
        <translation>Match an &amp;Entered Time</translation>
    </message>
    <message>
        <source>入力日時に合わせる(&amp;S)</source>
        <translation>Match an &amp;Entered Time</translation>
    </message>
    <message>
        <source>ツリー表示する(&amp;T)</source>
        <translation>Show as &amp;Tree</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>バージョン情報(&amp;A)</source>
        <translation>&amp;About Quivet</translation>
    </message>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>ルート(&amp;R)</source>
        <translation>&amp;Root</translation>
    </message>
    <message>
        <source>オプション設定(&amp;O)</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>タイムスタンプ更新(&amp;D)</source>
        <translation>&amp;Timestamps</translation>
    </message>
    <message>
        <source>特殊ファイルは無視する(&amp;E)</source>
        <translation>Ignore Sp&amp;ecial Files</translation>
    </message>
    <message>
        <source>更新日時(&amp;N)</source>
        <translation>Last-&amp;Write Time</translation>
    </message>
    <message>
        <source>作成日時(&amp;O)</source>
        <translation>Creation Ti&amp;me</translation>
    </message>
    <message>
        <source>ルート:</source>
        <translation>Root:</translation>
    </message>
    <message>
        <source>特殊ファイル:</source>
        <translation>Special files:</translation>
    </message>
    <message>
        <source>更新日時:</source>
        <translation>Last write:</translation>
    </message>
    <message>
        <source>作成日時:</source>
        <translation>Creation:</translation>
    </message>
    <message>
        <source>結果一覧</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>オプション設定ファイル (*.fl)</source>
        <translation>Option settings files (*.fl)</translation>
    </message>
    <message>
        <source>(日時不明)</source>
        <translation>(time unknown)</translation>
    </message>
    <message>
        <source>元に戻すための記録を作成できないため、実行しません。
</source>
        <translation>The run does not start: the record for undoing it cannot be made.
</translation>
    </message>
    <message>
        <source>元に戻すための記録を書き終えられませんでした。
</source>
        <translation>The record for undoing the run could not be completed.
</translation>
    </message>
    <message>
        <source>元に戻せる実行はありません。</source>
        <translation>There is no run to undo.</translation>
    </message>
    <message>
        <source>%1 の実行で変更された %2 個の項目の日時を元に戻します。
その後に変更された項目はそのまま残します。よろしいですか?</source>
        <translation>The times of %2 items changed by the run of %1 will be restored.
Items changed since then are left as they are. Go ahead?</translation>
    </message>
    <message>
        <source>元に戻しています...</source>
        <translation>Undoing...</translation>
    </message>
    <message>
        <source>元に戻しました。 戻した項目 %1、変更されていたため残した項目 %2、失敗 %3</source>
        <translation>Undone. Restored: %1, left because changed since: %2, failed: %3</translation>
    </message>
    <message>
        <source>ヘルプを表示できません: </source>
        <translation>Cannot show the help: </translation>
    </message>
    <message>
        <source>選択されたフォルダの更新日時を、下位フォルダの中で</source>
        <translation>Sets the last-write time of the selected folder</translation>
    </message>
    <message>
        <source>最新のファイルの更新日時に合わせます。</source>
        <translation>to that of the newest file beneath it.</translation>
    </message>
    <message>
        <source>バージョン情報</source>
        <translation>About Quivet</translation>
    </message>
    <message>
        <source>テキスト (タブ区切り) (*.txt)</source>
        <translation>Text, tab-separated (*.txt)</translation>
    </message>
    <message>
        <source>CSV (カンマ区切り) (*.csv)</source>
        <translation>CSV, comma-separated (*.csv)</translation>
    </message>
    <message>
        <source>別の実行が終わるのを待っています: </source>
        <translation>Waiting for another run to finish: </translation>
    </message>
    <message>
        <source> %1 個は設定できませんでした。</source>
        <translation> %1 could not be set.</translation>
    </message>
    <message>
        <source>試行を中止しました。</source>
        <translation>Trial run stopped.</translation>
    </message>
    <message>
        <source>試行を終了しました。</source>
        <translation>Trial run finished.</translation>
    </message>
    <message>
        <source>中止しました。</source>
        <translation>Stopped.</translation>
    </message>
    <message>
        <source>終了しました。</source>
        <translation>Finished.</translation>
    </message>
    <message>
        <source>中止しました: </source>
        <translation>Stopped: </translation>
    </message>
    <message>
        <source>中止して終了します。</source>
        <translation>The run will be stopped and Quivet will close.</translation>
    </message>
</context>
</TS>
