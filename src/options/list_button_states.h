// Which of Replace, Add and Delete a folder or pattern list editor offers for the text in its edit box.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace quivet {

enum class ListEditorKind { Folder, Pattern };

// Folder entries compare as paths (letter case counts where the platform's paths are case-sensitive);
// patterns are texts that compare without regard to letter case everywhere.
Qt::CaseSensitivity EntryCaseSensitivity(ListEditorKind kind);

// The first entry equal to the text, or -1.
int FindEqualEntry(ListEditorKind kind, const QStringList& captions, const QString& text);

// True when Replace would rewrite the first selected entry (-1: nothing selected) with the text.
bool CanReplaceEntry(ListEditorKind kind, const QStringList& captions, int firstSelected, const QString& text);

struct ListButtonStates {
    bool replace = false;
    bool add = false;
    bool remove = false;
    bool operator==(const ListButtonStates&) const = default;
};

struct ListEditorState {
    bool active = false;
    QString text;
    QStringList captions;
    std::vector<int> selectedRows; // in list order
};

ListButtonStates ComputeListButtonStates(ListEditorKind kind, const ListEditorState& state);

} // namespace quivet
