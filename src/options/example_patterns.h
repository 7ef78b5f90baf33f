// The example exclusion patterns that the pattern editor offers, in the native path form of the platform.
#pragma once

#include <QString>

#include <vector>

class QMenu;
class QWidget;

namespace quivet {

struct ExamplePattern {
    QString caption;
    QString pattern;
};

// The patterns as written for "\" separated paths; each escaped "\\" stands for the separator.
std::vector<ExamplePattern> WindowsExamplePatterns();
// Patterns for what POSIX systems keep in their trees (Git data, caches, editor backups), written for "/".
std::vector<ExamplePattern> PosixExamplePatterns();

// Each escaped "\\" becomes "/", the separator of POSIX paths.
QString ToSlashSeparatedPattern(const QString& windowsPattern);
// The examples for the paths of this platform: the Windows ones in its path form, then on POSIX systems
// the POSIX ones.
std::vector<ExamplePattern> ExamplePatterns();

// A heading that cannot be chosen, a separator and one item per example; each item's data is its pattern.
QMenu* CreateExamplePatternMenu(QWidget* parent);

} // namespace quivet
