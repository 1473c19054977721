// velmora-cli: ciphers and decodes texts from files or pipes, reading and
// writing them exactly as the window does.
#include "Options.h"
#include "Run.h"
#include "StandardStreams.h"
#include "TextFile.h"

#include <clocale>
#include <cstdio>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>

int main(int argc, char** argv) {
    velmora::textfile::PrepareProcess();
    // Texts without a byte-order mark are read in the locale's encoding.
    std::setlocale(LC_ALL, "");
    using namespace velmora::cli;
    try {
        const Parsed parsed = ParseArguments(velmora::textfile::CommandLineArguments(argc, argv));
        switch (parsed.action) {
        case Action::Help:
            std::fputs(HelpText().c_str(), stdout);
            return kExitDone;
        case Action::Version:
            std::fputs("velmora-cli " VELMORA_VERSION "\n", stdout);
            return kExitDone;
        case Action::UsageError:
            std::fputs(("velmora-cli: " + parsed.error +
                        "\nTry 'velmora-cli --help' for more information.\n")
                           .c_str(),
                       stderr);
            return kExitUsage;
        case Action::Run:
            return Run(parsed.options);
        }
    } catch (const std::bad_alloc&) {
        std::fputs("Out of memory\n", stderr);
    } catch (const std::length_error&) {
        // A string or buffer asked for more than it can ever hold.
        std::fputs("Out of memory\n", stderr);
    } catch (const std::exception& error) {
        std::fputs(("velmora-cli: " + std::string(error.what()) + "\n").c_str(), stderr);
    } catch (...) {
        std::fputs("velmora-cli: unknown error\n", stderr);
    }
    return kExitFailed;
}
