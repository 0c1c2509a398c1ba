#pragma once
// The main of the benchmarks of dialogs and windows drawn offscreen: every
// library attached, a Qt application on the offscreen platform, and the
// settings kept in a temporary folder that goes afterwards. beforeQuit runs
// while the application still lives, for what the benchmarks made in it.

#include "AttachBenchLibraries.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <stdlib.h>

inline int RunOffscreenBenchmarks(int argc, char** argv, const std::function<void()>& beforeQuit = {})
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string folder = (std::filesystem::temp_directory_path() / "zyl-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr)
        return 1;
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    AttachBenchLibraries();
    {
        QApplication application(argc, argv);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        if (beforeQuit)
            beforeQuit();
    }
    std::filesystem::remove_all(folder);
    return 0;
}
