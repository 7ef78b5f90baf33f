// Benchmark of the result tree view in the real window, offscreen:
//   tree_view_bench switch ROWS       a results list of ROWS synthetic rows switched to tree mode, 5 times
//   tree_view_bench run tree|list DIR  one trial run over DIR in tree mode or list mode
//   tree_view_bench idle               the window alone
// Each prints "key value" lines, with the process's peak resident memory last.
#include "app/main_window.h"
#include "run/results_model.h"

#include <QAction>
#include <QApplication>
#include <QTreeView>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace quivet;

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

QAction* Named(const QWidget& window, const char* name) {
    return window.findChild<QAction*>(QString::fromLatin1(name));
}

// Rows as a run reports them: every file of a folder, then the folder, folders depth first.
std::vector<ResultRecord> SyntheticRows(int count) {
    std::vector<ResultRecord> rows;
    rows.reserve(static_cast<std::size_t>(count));
    const std::string root = "/data/bench";
    for (int top = 0; static_cast<int>(rows.size()) < count - 1; ++top) {
        const std::string topPath = root + "/top" + std::to_string(top);
        for (int leaf = 0; leaf < 100 && static_cast<int>(rows.size()) < count - 2; ++leaf) {
            const std::string leafPath = topPath + "/leaf" + std::to_string(leaf);
            for (int file = 0; file < 8 && static_cast<int>(rows.size()) < count - 3; ++file) {
                rows.push_back({leafPath + "/file" + std::to_string(file) + ".txt", {40000.5, 40000.5, 0, 0}});
            }
            rows.push_back({leafPath, {40000.5, 40000.5, 0, 0}});
        }
        rows.push_back({topPath, {40000.5, 40000.5, 0, 0}});
    }
    rows.push_back({root, {40000.5, 40000.5, 0, 0}});
    for (ResultRecord& row : rows) {
        row.image = 5;
    }
    return rows;
}

void PrintPeakMemory() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak_kb %ld\n", usage.ru_maxrss);
}

int SwitchToTree(int count) {
    TfrmQuivet window;
    window.resize(900, 600);
    window.show();
    auto* results = qobject_cast<TResultsModel*>(window.findChild<QTreeView*>(QStringLiteral("ListView1"))->model());
    results->Append(SyntheticRows(count));
    QAction* mnuTree = Named(window, "mnuTree");
    std::vector<double> times;
    for (int round = 0; round < 6; ++round) {
        const auto start = std::chrono::steady_clock::now();
        mnuTree->trigger();            // into tree mode; the first switch after start-up does not ask
        QApplication::processEvents(); // the view lays out and paints what it shows
        const double seconds = Seconds(start);
        if (round > 0) { // the first one warms up
            times.push_back(seconds);
        }
        mnuTree->trigger(); // back to flat mode, not timed
        QApplication::processEvents();
    }
    std::sort(times.begin(), times.end());
    std::printf("rows %d\n", results->Count());
    std::printf("switch_median_s %.3f\nswitch_min_s %.3f\nswitch_max_s %.3f\n", times[times.size() / 2], times.front(),
                times.back());
    PrintPeakMemory();
    return 0;
}

int RunOnce(bool treeMode, const QString& folder) {
    TfrmQuivet window({folder});
    window.resize(900, 600);
    window.show();
    QApplication::processEvents();
    if (treeMode) {
        Named(window, "mnuTree")->trigger();
    }
    const auto start = std::chrono::steady_clock::now();
    Named(window, "mnuTest")->trigger(); // a trial run: repeated runs find the same tree
    while (window.IsRunning()) {
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    const double seconds = Seconds(start);
    auto* results = qobject_cast<TResultsModel*>(window.findChild<QTreeView*>(QStringLiteral("ListView1"))->model());
    std::printf("rows %d\nrun_s %.3f\n", results->Count(), seconds);
    PrintPeakMemory();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() >= 3 && args[1] == QStringLiteral("switch")) {
        return SwitchToTree(args[2].toInt());
    }
    if (args.size() >= 4 && args[1] == QStringLiteral("run")) {
        return RunOnce(args[2] == QStringLiteral("tree"), args[3]);
    }
    if (args.size() >= 2 && args[1] == QStringLiteral("idle")) {
        TfrmQuivet window;
        window.show();
        QApplication::processEvents();
        PrintPeakMemory();
        return 0;
    }
    std::fprintf(stderr, "usage: tree_view_bench switch ROWS | run tree|list DIR | idle\n");
    return 2;
}
