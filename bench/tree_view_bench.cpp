// Benchmark of the result tree view in the real window, offscreen, one measurement per process:
//   tree_view_bench switch tree|list|sort ROWS  a results list of ROWS synthetic rows switched once to tree
//                                          mode (tree), left as a list (list: the same rows without the tree), or
//                                          sorted by path, descending, then by date (sort), or exported as text
//                                          (export)
//   tree_view_bench run tree|list DIR      one trial run over DIR in tree mode or list mode
//   tree_view_bench idle                   the window alone
// Each prints "key value" lines; bench/tree_view_bench.sh measures each process's peak memory with GNU time.
#include "app/main_window.h"
#include "run/results_model.h"

#include <QAction>
#include <QApplication>
#include <QTreeView>

#include <chrono>
#include <cstdio>
#include <ctime>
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

// Rows as a run reports them: every file of a folder, then the folder, folders depth first; appended in batches
// as a run's rows come, so that the list's peak is the list's and not that of a million rows waiting to be added.
void AppendSyntheticRows(TResultsModel& results, int count) {
    std::vector<ResultRecord> batch;
    int made = 0;
    const auto add = [&](std::string path) {
        ResultRecord row;
        row.path = std::move(path);
        row.dates = {40000.5, 40000.5, 0, 0};
        row.image = 5;
        batch.push_back(std::move(row));
        if (++made % 10000 == 0) {
            results.Append(std::move(batch));
            batch = {};
        }
    };
    const std::string root = "/data/bench";
    for (int top = 0; made < count - 1; ++top) {
        const std::string topPath = root + "/top" + std::to_string(top);
        for (int leaf = 0; leaf < 100 && made < count - 2; ++leaf) {
            const std::string leafPath = topPath + "/leaf" + std::to_string(leaf);
            for (int file = 0; file < 8 && made < count - 3; ++file) {
                add(leafPath + "/file" + std::to_string(file) + ".txt");
            }
            add(leafPath);
        }
        add(topPath);
    }
    add(root);
    results.Append(std::move(batch));
}

// The switch a user makes: the first one after the rows came, in a process that has done nothing else.
int SwitchToTree(const QString& mode, int count) {
    const bool treeMode = mode == QStringLiteral("tree");
    TfrmQuivet window;
    window.resize(900, 600);
    window.show();
    auto* results = qobject_cast<TResultsModel*>(window.findChild<QTreeView*>(QStringLiteral("ListView1"))->model());
    const auto appendStart = std::chrono::steady_clock::now();
    AppendSyntheticRows(*results, count);
    QApplication::processEvents();
    std::printf("rows %d\n", results->Count());
    std::printf("append_s %.3f\n", Seconds(appendStart));
    if (mode == QStringLiteral("export")) {
        const auto exportStart = std::chrono::steady_clock::now();
        const std::size_t bytes = results->ExportText(ExportFormat::Tsv).size();
        std::printf("export_s %.3f\nexport_bytes %zu\n", Seconds(exportStart), bytes);
    }
    if (treeMode) {
        // The processor time beside the wall time tells the switch's own work from waiting on a busy machine.
        const std::clock_t cpuStart = std::clock();
        const auto start = std::chrono::steady_clock::now();
        Named(window, "mnuTree")->trigger(); // the first switch after start-up does not ask
        QApplication::processEvents();       // the view lays out and paints what it shows
        std::printf("switch_s %.3f\n", Seconds(start));
        std::printf("switch_cpu_s %.3f\n", static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC);
    }
    if (mode == QStringLiteral("sort")) {
        const auto start = std::chrono::steady_clock::now();
        results->SortByColumn(0, true);
        results->SortByColumn(1, false);
        QApplication::processEvents();
        std::printf("sort_s %.3f\n", Seconds(start));
    }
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
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() >= 4 && args[1] == QStringLiteral("switch")) {
        return SwitchToTree(args[2], args[3].toInt());
    }
    if (args.size() >= 4 && args[1] == QStringLiteral("run")) {
        return RunOnce(args[2] == QStringLiteral("tree"), args[3]);
    }
    if (args.size() >= 2 && args[1] == QStringLiteral("idle")) {
        TfrmQuivet window;
        window.show();
        QApplication::processEvents();
        return 0;
    }
    std::fprintf(stderr, "usage: tree_view_bench switch tree|list|sort|export ROWS | run tree|list DIR | idle\n");
    return 2;
}
