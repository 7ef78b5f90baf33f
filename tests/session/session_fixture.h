// A small tree for the session tests: one folder with one file older than the folder, and a run over it.
#pragma once

#include "session/run_session.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quivet::test {

struct Tree {
    TempDir dir;
    std::string root = dir.MakeFolder("tree");
    std::string file = dir.MakeFile("tree/a.txt", "a");

    Tree() {
        SetRealTimes(file, FromUnixSeconds(1'500'000'000));
        SetRealTimes(root, FromUnixSeconds(1'600'000'000));
    }
    RunRequest Request(bool trial, const std::string& journal) const {
        RunRequest request;
        request.folders = {root};
        request.option.SimulationMode = trial ? 1 : 0;
        request.journalFile = journal;
        return request;
    }
};

inline int Rows(RunSession& session) {
    int rows = 0;
    RunEvents events;
    events.OnItem = [&rows](const TTimeStampedEventArgs&, int) { ++rows; };
    session.Start(std::move(events));
    session.Finish();
    return rows;
}

} // namespace quivet::test
