/*
 * Decides which of Replace, Add and Delete a list editor enables, from its active flag, edit text,
 * entry captions and selected rows. Every equality test goes through EntryCaseSensitivity, so
 * folder entries follow the platform's path rules and patterns ignore letter case.
 */
#include "options/list_button_states.h"

namespace quivet {

Qt::CaseSensitivity EntryCaseSensitivity(ListEditorKind kind) {
    if (kind == ListEditorKind::Pattern) {
        return Qt::CaseInsensitive;
    }
#ifdef Q_OS_WIN
    return Qt::CaseInsensitive;
#else
    return Qt::CaseSensitive;
#endif
}

int FindEqualEntry(ListEditorKind kind, const QStringList& captions, const QString& text) {
    const Qt::CaseSensitivity cs = EntryCaseSensitivity(kind);
    for (qsizetype i = 0; i < captions.size(); ++i) {
        if (captions[i].compare(text, cs) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool CanReplaceEntry(ListEditorKind kind, const QStringList& captions, int firstSelected, const QString& text) {
    if (text.isEmpty() || firstSelected < 0 || firstSelected >= captions.size()) {
        return false;
    }
    if (FindEqualEntry(kind, captions, text) < 0) {
        return true;
    }
    // A pattern may be rewritten in other letter case; a folder entry never doubles another.
    return kind == ListEditorKind::Pattern && captions[firstSelected] != text;
}

ListButtonStates ComputeListButtonStates(ListEditorKind kind, const ListEditorState& state) {
    if (!state.active) {
        return {};
    }
    const bool anySelected = !state.selectedRows.empty();
    // Empty text can neither be added nor written over an entry; Delete still follows the
    // selection.
    if (state.text.isEmpty()) {
        return {false, false, anySelected};
    }
    const int equal = FindEqualEntry(kind, state.captions, state.text);
    if (equal >= 0) {
        // Pattern "*.TXT" against entry "*.txt": equal is 0 and the captions differ, so Replace
        // may recase it while Add stays off.
        const bool otherCase = kind == ListEditorKind::Pattern && state.captions[equal] != state.text;
        return {otherCase, false, anySelected};
    }
    // A new text can always be added, but Replace needs exactly one selected row.
    return {state.selectedRows.size() == 1, true, anySelected};
}

} // namespace quivet
