// The same request run by quivet-cli and by the window gives the same rows, byte for byte: on the sample tree
// and on seeded random trees, trial and real runs, with the options each round draws.
#include "gui_test_support.h"

#include "app/main_window.h"
#include "cli/cli_app.h"
#include "run/result_file.h"
#include "run/results_model.h"
#include "settings/option_file.h"
#include "temp_dir.h"

#include <QAction>
#include <QtTest>

#include <fstream>
#include <random>
#include <sstream>

using namespace quivet;
using namespace quivet::test;

class RunPathsTest : public QObject {
    Q_OBJECT

private slots:
    void sampleTreeGivesTheSameRows();
    void randomTreesGiveTheSameRows();
};

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Folders three deep with files of drawn times, some hidden, some named by a date, some folders empty.
void MakeRandomTree(const TempDir& dir, const std::string& root, unsigned seed) {
    std::mt19937 draw(seed);
    const auto pick = [&draw](int n) { return static_cast<int>(draw() % static_cast<unsigned>(n)); };
    std::vector<std::string> folders{root};
    for (int i = 0; i < 12; ++i) {
        const std::string parent = folders[static_cast<std::size_t>(pick(static_cast<int>(folders.size())))];
        folders.push_back(parent + "/d" + std::to_string(i));
        dir.MakeFolder(folders.back());
    }
    for (int i = 0; i < 40; ++i) {
        const std::string folder = folders[static_cast<std::size_t>(pick(static_cast<int>(folders.size())))];
        const int kind = pick(6);
        const std::string name = kind == 0   ? ".hidden" + std::to_string(i)
                                 : kind == 1 ? "2019010" + std::to_string(1 + pick(9)) + "_120000.jpg"
                                             : "f" + std::to_string(i) + ".txt";
        const std::string path = dir.MakeFile(folder + "/" + name, std::string(static_cast<std::size_t>(pick(3)), 'x'));
        SetRealTimes(path, FromUnixSeconds(1'300'000'000LL + pick(300'000'000)));
    }
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
        SetRealTimes(dir / *folder, FromUnixSeconds(1'600'000'000LL + pick(1000)));
    }
}

TQuivetOption DrawOptions(TQuivetOption option, unsigned seed) {
    std::mt19937 draw(seed * 7919U);
    const auto coin = [&draw] { return draw() % 2 == 0; };
    option.IsValid = true;
    option.StampNewUpdate = coin();
    option.StampOldUpdate = !option.StampNewUpdate && coin();
    option.StampNewCreate = coin();
    option.StampOldCreate = !option.StampNewCreate && coin();
    option.IgnoreSpecialFile = coin();
    option.StampDateFile = coin();
    option.StampEmptyFolder = coin();
    option.UpdateToRoot = false; // its parents lie outside the test's folder
    option.StampWithoutFiles = coin() ? 1 : 0;
    option.IgnoreSubFile = draw() % 4 == 0;
    return option;
}

// The window runs `root` with `option`; its list saved as TSV.
std::string RunInWindow(const std::string& root, TQuivetOption option, bool trial, const std::string& out) {
    TfrmQuivet window({Q(root)});
    option.SelectedFolder = root;
    window.ApplyOptions(option);
    window.SetRunMode(trial ? RunMode::Trial : RunMode::Real);
    Action(window, trial ? "actTest" : "actStart")->trigger();
    if (!WaitForRunEnd(window)) {
        return "the window's run did not end";
    }
    SaveResultsToFile(*Results(window), out);
    return ReadAll(out);
}

// quivet-cli runs `root` with the same options, handed over as a settings file.
std::string RunInCli(const TempDir& dir, const std::string& root, TQuivetOption option, bool trial,
                     const std::string& out) {
    option.SimulationMode = trial ? 1 : 0;
    const std::string settings = dir / "request.fl";
    WriteOptionFile(settings, option);
    std::ostringstream stdoutText;
    std::ostringstream stderrText;
    cli::RunCli({"--settings", settings, root, "--output", out}, stdoutText, stderrText);
    return ReadAll(out);
}

// Rows of two copies of one tree compare with their roots named alike and without the creation columns: the
// copies were made moments apart, and on Linux a creation time is when the item was made.
std::string Comparable(const std::string& rows, const std::string& root) {
    std::string result;
    std::istringstream lines(rows);
    for (std::string line; std::getline(lines, line);) {
        for (std::size_t at = line.find(root); at != std::string::npos; at = line.find(root, at)) {
            line.replace(at, root.size(), "ROOT");
        }
        std::size_t tab = 0;
        for (int column = 0; column < 4 && tab != std::string::npos; ++column) {
            tab = line.find('\t', tab + (column == 0 ? 0 : 1));
        }
        result += line.substr(0, tab) + "\n";
    }
    return result;
}

} // namespace

void RunPathsTest::sampleTreeGivesTheSameRows() {
    TempDir dir;
    const std::string sample = CopySample(dir);
    TfrmQuivet probe;
    UseSampleOptions(probe);
    const TQuivetOption option = probe.CollectOptions();
    const std::string byWindow = RunInWindow(sample, option, true, dir / "window.tsv");
    const std::string byCli = RunInCli(dir, sample, option, true, dir / "cli.tsv");
    QVERIFY(byCli.size() > 100);
    QCOMPARE(byWindow, byCli);
}

void RunPathsTest::randomTreesGiveTheSameRows() {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        const bool trial = seed % 2 == 1;
        TempDir dir;
        MakeRandomTree(dir, "w", seed);
        MakeRandomTree(dir, "c", seed);
        TfrmQuivet probe;
        const TQuivetOption option = DrawOptions(probe.CollectOptions(), seed);
        const std::string byWindow = Comparable(RunInWindow(dir / "w", option, trial, dir / "window.tsv"), dir / "w");
        const std::string byCli = Comparable(RunInCli(dir, dir / "c", option, trial, dir / "cli.tsv"), dir / "c");
        QVERIFY2(byCli.find("\tROOT\t") != std::string::npos, qPrintable(QString::number(seed)));
        QVERIFY2(byWindow == byCli, qPrintable(QStringLiteral("seed %1").arg(seed)));
    }
}

QTEST_MAIN(RunPathsTest)
#include "run_paths_test.moc"
