// Measures the built plug-in's editor in JUCE's plug-in host on a (virtual) X display:
// how long the host's message thread is held up while the editor opens, and how much CPU
// the process and the X server spend while the editor stays open and the host is idle.
// Not a test: scripts/measure-editor.sh runs it and compares the figures.
//
//   editor_measurement vst3|vst2 <idle seconds> [X server pid] [--no-editor]
//
// Prints one line of "name value" pairs. With --no-editor the plug-in is loaded but its
// editor never opened: the idle figures are then the host's own floor.

#include "HostEnvironment.h"
#include "WindowCapture.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

juce::File builtPluginFile (PluginFormatUnderTest format)
{
    const juce::String path = format == PluginFormatUnderTest::vst3 ? ZENTROV_VST3_BUNDLE : ZENTROV_VST2_MODULE;
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

namespace
{
    using Clock = std::chrono::steady_clock;

    double millisecondsSince (Clock::time_point start)
    {
        return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
    }

    /** User plus system CPU time in seconds, from a /proc/.../stat line (fields 14 and 15). */
    double cpuSecondsFromStat (const std::string& path)
    {
        std::ifstream in (path);
        std::string line;
        std::getline (in, line);

        // The command name may hold spaces; the fields after it are plain numbers.
        const auto afterName = line.rfind (')');

        if (afterName == std::string::npos)
            return 0.0;

        std::istringstream fields (line.substr (afterName + 2));
        std::string field;
        double ticks = 0.0;

        for (int index = 3; index <= 15 && fields >> field; ++index)
            if (index >= 14)
                ticks += std::stod (field);

        return ticks / (double) sysconf (_SC_CLK_TCK);
    }

    double processCpuSeconds()
    {
        rusage usage {};
        getrusage (RUSAGE_SELF, &usage);
        const auto seconds = [] (const timeval& t) { return (double) t.tv_sec + (double) t.tv_usec * 1.0e-6; };
        return seconds (usage.ru_utime) + seconds (usage.ru_stime);
    }

    /** CPU seconds of every thread of this process, by thread id, with its name. */
    std::map<std::string, std::pair<std::string, double>> threadCpuSeconds()
    {
        std::map<std::string, std::pair<std::string, double>> threads;

        for (const auto& entry : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        {
            const auto dir = entry.getFullPathName().toStdString();
            std::ifstream commFile (dir + "/comm");
            std::string name;
            std::getline (commFile, name);
            threads[entry.getFileName().toStdString()] = { name, cpuSecondsFromStat (dir + "/stat") };
        }

        return threads;
    }

    void pumpMessages (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    /** Opens the plug-in's editor as a host does and prints how long that took, as name_ms. */
    std::unique_ptr<juce::AudioProcessorEditor> openEditor (juce::AudioPluginInstance& plugin, const char* name)
    {
        // What the host's UI waits for: creating the editor and putting it on screen.
        const auto openStart = Clock::now();
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());

        if (editor == nullptr)
            return nullptr;

        editor->setTopLeftPosition (40, 40);
        editor->addToDesktop (0);
        editor->setVisible (true);
        std::cout << name << "_ms " << millisecondsSince (openStart) << " ";

        // Until the X server shows the picture in the window.
        auto shownMs = -1.0;

        while (millisecondsSince (openStart) < 5000.0)
        {
            pumpMessages (2);

            if (countDistinctColours (captureDesktopWindow (*editor)) > 200)
            {
                shownMs = millisecondsSince (openStart);
                break;
            }
        }

        std::cout << name << "_shown_ms " << shownMs << " ";
        return editor;
    }

    /** Lets the host idle and prints the CPU its process, its busiest thread and the X server used. */
    void measureIdle (double seconds, const std::string& xServerStat)
    {
        const auto threadsBefore = threadCpuSeconds();
        const auto processBefore = processCpuSeconds();
        const auto xServerBefore = xServerStat.empty() ? 0.0 : cpuSecondsFromStat (xServerStat);
        const auto idleStart = Clock::now();

        pumpMessages ((int) (seconds * 1000.0));

        const auto wallSeconds = millisecondsSince (idleStart) / 1000.0;
        const auto percentOfCore = [wallSeconds] (double cpuSeconds) { return 100.0 * cpuSeconds / wallSeconds; };

        // The busiest thread: the plug-in's message thread, whichever thread that is.
        std::string busiestName = "-";
        double busiestSeconds = 0.0;

        for (const auto& [id, thread] : threadCpuSeconds())
        {
            const auto before = threadsBefore.count (id) != 0 ? threadsBefore.at (id).second : 0.0;

            if (thread.second - before > busiestSeconds)
            {
                busiestSeconds = thread.second - before;
                busiestName = thread.first;
            }
        }

        std::cout << "idle_process_percent " << percentOfCore (processCpuSeconds() - processBefore)
                  << " idle_busiest_thread_percent " << percentOfCore (busiestSeconds)
                  << " busiest_thread " << busiestName << " ";

        if (! xServerStat.empty())
            std::cout << "idle_x_server_percent " << percentOfCore (cpuSecondsFromStat (xServerStat) - xServerBefore) << " ";
    }
}

int main (int argc, char** argv)
{
    const juce::StringArray arguments (argv + 1, argc - 1);
    const auto withEditor = ! arguments.contains ("--no-editor");

    if (arguments.size() < 2)
    {
        std::cerr << "usage: " << argv[0] << " vst3|vst2 <idle seconds> [X server pid] [--no-editor]\n";
        return 2;
    }

    const auto format = arguments[0] == "vst2" ? PluginFormatUnderTest::vst2 : PluginFormatUnderTest::vst3;
    const auto idleSeconds = arguments[1].getDoubleValue();
    const auto xServerPid = arguments[2].containsOnly ("0123456789") ? arguments[2].toStdString() : std::string();
    const auto xServerStat = xServerPid.empty() ? std::string() : "/proc/" + xServerPid + "/stat";

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    installQuietXErrorHandler();

    auto plugin = loadBuiltPlugin (format, 48000.0, 256);

    if (plugin == nullptr)
    {
        std::cerr << "could not load " << builtPluginFile (format).getFullPathName() << "\n";
        return 1;
    }

    plugin->prepareToPlay (48000.0, 256);
    pumpMessages (200);

    std::unique_ptr<juce::AudioProcessorEditor> editor;

    if (withEditor && (editor = openEditor (*plugin, "open")) == nullptr)
    {
        std::cerr << "the plug-in made no editor\n";
        return 1;
    }

    pumpMessages (2000);
    measureIdle (idleSeconds, xServerStat);

    // Closed and opened again at once, while the picture is still cached: what an open
    // costs besides decoding the picture.
    if (withEditor)
    {
        editor.reset();
        pumpMessages (200);
        editor = openEditor (*plugin, "reopen");
        editor.reset();
        pumpMessages (50);
    }

    std::cout << std::endl;
    plugin->releaseResources();
    return 0;
}

