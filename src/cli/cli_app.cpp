#include "cli/cli_app.h"

#include "cli/cli_options.h"
#include "cli/file_inspection.h"
#include "cli/progress_line.h"
#include "cli/result_sink.h"
#include "engine/engine_setup.h"
#include "files/folder_list_file.h"
#include "files/list_text.h"
#include "files/option_file.h"
#include "files/result_row.h"
#include "platform/path_info.h"

#include <chrono>
#include <condition_variable>
#include <ostream>

namespace quivet::cli {
namespace {

constexpr int kExitStamped = 0;
constexpr int kExitNotStamped = 1;
constexpr int kExitUsage = 2;

// A folder given to the run: absolute, and a symbolic link stands for its target.
std::string ResolveFolder(const std::string& argument) {
    const PathInfo& paths = SystemPathInfo();
    std::string path = paths.AbsolutePath(argument);
    if (paths.Kind(path) == PathKind::Other) {
        if (const auto target = paths.LinkTarget(path)) {
            path = *target;
        }
    }
    if (paths.Kind(path) != PathKind::Folder) {
        throw UsageError("folder not found: " + argument);
    }
    return path;
}

void AddCheckedFolders(const std::string& listText, std::vector<std::string>& folders) {
    for (const ListItem& item : TextToListItems(listText)) {
        if (item.checked && SystemPathInfo().Kind(item.caption) == PathKind::Folder) {
            folders.push_back(item.caption);
        }
    }
}

struct RunSetup {
    TQuivetOption option;
    std::vector<std::string> folders;
};

RunSetup PrepareRun(const CliOptions& cli) {
    RunSetup setup;
    std::vector<std::string> listed;
    if (cli.settingsFile) {
        setup.option = ReadOptionFile(*cli.settingsFile);
        if (setup.option.IsFolderList) {
            AddCheckedFolders(setup.option.FolderListItems, listed);
        }
    }
    if (cli.foldersFile) {
        const ListFileContents contents = LoadListFile(*cli.foldersFile);
        AddCheckedFolders(contents.isOptionFile ? contents.options.FolderListItems : ListItemsToText(contents.folders),
                          listed);
    }
    setup.option = ApplyCliOptions(cli, setup.option);
    for (const std::string& path : cli.paths) {
        setup.folders.push_back(ResolveFolder(path));
    }
    setup.folders.insert(setup.folders.end(), listed.begin(), listed.end());
    return setup;
}

int WriteSettings(const CliOptions& cli, RunSetup setup) {
    if (!setup.folders.empty()) {
        std::vector<ListItem> items;
        for (const std::string& folder : setup.folders) {
            items.push_back({folder, true});
        }
        setup.option.FolderListItems = ListItemsToText(items);
        setup.option.IsFolderList = true;
        setup.option.IsMyComputer = false;
    }
    WriteOptionFile(*cli.writeSettingsFile, setup.option);
    return kExitStamped;
}

int Run(const CliOptions& cli, const RunSetup& setup, std::ostream& out, std::ostream& err, bool showProgress) {
    TQuivet engine;
    ConfigureEngine(engine, setup.option);
    for (const std::string& folder : setup.folders) {
        engine.PathName += folder + "\r\n";
    }
    ResultSink sink(cli.outputFile, out);
    ProgressLine progress(err);
    bool anyNotStamped = false;
    engine.OnTimeStamped = [&](TQuivet&, const TTimeStampedEventArgs& report) {
        const bool isFile = SystemPathInfo().Kind(report.PathName) == PathKind::File;
        sink.Add(RowFromReport(report), isFile);
        anyNotStamped = anyNotStamped || (!report.Stamped && !report.Ignored);
        progress.Count(report.PathName, isFile);
    };
    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
    engine.OnTerminate = [&](TQuivet&) {
        const std::lock_guard guard(lock);
        done = true;
        ended.notify_all();
    };
    engine.Start();
    {
        std::unique_lock guard(lock);
        while (!ended.wait_for(guard, std::chrono::milliseconds(100), [&] { return done; })) {
            if (StopRequest()) {
                engine.Terminate();
            }
            if (showProgress) {
                progress.Draw();
            }
        }
    }
    engine.WaitFor();
    progress.Clear();
    if (engine.Terminated()) {
        err << "quivet-cli: 中止しました。 (stopped; the results so far are written)\n";
    }
    if (!engine.TerminateError().empty()) {
        err << "quivet-cli: the run ended early: " << engine.TerminateError() << "\n";
    }
    sink.Finish();
    return anyNotStamped ? kExitNotStamped : kExitStamped;
}

} // namespace

std::atomic<bool>& StopRequest() {
    static std::atomic<bool> request{false};
    return request;
}

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool stderrIsTerminal) {
    try {
        const CliOptions cli = ParseCliOptions(args);
        if (cli.help) {
            out << UsageText();
            return kExitStamped;
        }
        if (cli.version) {
            out << "quivet-cli " QUIVET_VERSION " (" QUIVET_LICENSE " licence)\n";
            return kExitStamped;
        }
        if (cli.inspect) {
            if (cli.paths.empty()) {
                throw UsageError("--inspect needs at least one file");
            }
            return InspectFiles(cli.paths, out, err) ? kExitStamped : kExitUsage;
        }
        const RunSetup setup = PrepareRun(cli);
        if (cli.writeSettingsFile) {
            return WriteSettings(cli, setup);
        }
        if (setup.folders.empty()) {
            throw UsageError("no folder to date: give one or more folders, or --folders/--settings with a list");
        }
        return Run(cli, setup, out, err, cli.progress.value_or(stderrIsTerminal));
    } catch (const UsageError& error) {
        err << "quivet-cli: " << error.what() << "\n(quivet-cli --help shows the usage)\n";
    } catch (const std::exception& error) {
        err << "quivet-cli: " << error.what() << "\n";
    }
    return kExitUsage;
}

} // namespace quivet::cli
