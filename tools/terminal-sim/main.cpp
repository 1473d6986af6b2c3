// terminal-sim: the collector terminal on a serial device or on a
// pseudo-terminal of its own, for trying the driver without the hardware.

#include "RecordGenerator.h"
#include "TerminalSimulator.h"

#include "platform/collector/CollectedFile.h"

#include <csignal>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <poll.h>
#include <unistd.h>

using namespace drav;

namespace {

// Set by the signal handler and by the "sair" command. volatile sig_atomic_t is the type a handler
// may write to.
volatile std::sig_atomic_t stopRequested = 0;

void onSignal(int) {
    stopRequested = 1;
}

// Printed to stdout for --help, and to stderr after any startup error.
const char *kUsage =
    "uso: terminal-sim [opções]\n"
    "  --device CAMINHO      atende num dispositivo serial (padrão: abre um pseudoterminal)\n"
    "  --link CAMINHO        cria um link simbólico para o pseudoterminal (ex.: para COM1=CAMINHO)\n"
    "  --records ARQUIVO     registros no leiaute do arquivo de coleta\n"
    "  --generate N          gera N registros (padrão 200)\n"
    "  --seed S              semente da geração (padrão 1)\n"
    "  --start AAAAMMDDhhmmss  data/hora do primeiro registro gerado\n"
    "  --baud B              velocidade da linha (padrão 9600)\n"
    "  --pace                envia no ritmo da velocidade configurada\n"
    "  --clock-offset SEG    relógio do terminal adiantado (ou atrasado) em segundos\n"
    "  --silent              não responde a nada\n"
    "  --corrupt N           estraga uma de cada N respostas\n"
    "  --corrupt-mode M      flip (troca um byte) ou truncate (corta o quadro)\n"
    "  --misbehave F[:sempre]  uma vez (ou sempre) responde com a falha F: seq-antiga, tipo-errado, nak,\n"
    "                        bloco-errado, contagem-errada, acima-capacidade, ruido\n"
    "comandos na entrada padrão: mudo, fala, corromper N, falha F[:sempre], relogio, registros, sair\n";

// Fault names used by both --misbehave and the "falha" command; "nenhuma" maps to None, which
// clears a fault.
const std::vector<std::pair<std::string, terminalsim::Misbehaviour>> kMisbehaviours{
    {"seq-antiga", terminalsim::Misbehaviour::StaleSequence},
    {"tipo-errado", terminalsim::Misbehaviour::WrongType},
    {"nak", terminalsim::Misbehaviour::Nak},
    {"bloco-errado", terminalsim::Misbehaviour::WrongChunkIndex},
    {"contagem-errada", terminalsim::Misbehaviour::WrongRecordCount},
    {"acima-capacidade", terminalsim::Misbehaviour::OverCapacity},
    {"ruido", terminalsim::Misbehaviour::Babble},
    {"nenhuma", terminalsim::Misbehaviour::None},
};

// "F" or "F:sempre".
void applyMisbehaviour(const std::string &text, terminalsim::TerminalSimulator &simulator) {
    // With no colon, find returns npos and substr(0, npos) is the whole text. Any suffix other
    // than "sempre", such as "nak:x", means the fault happens once. Example: "ruido:sempre" gives
    // Babble in force permanently.
    const std::string::size_type colon = text.find(':');
    const std::string name = text.substr(0, colon);
    const bool always = colon != std::string::npos && text.substr(colon + 1) == "sempre";
    // An unknown name throws invalid_argument. At startup main turns it into exit code 1; from
    // stdin the command prints it and serving goes on.
    for (const auto &[known, what] : kMisbehaviours)
        if (known == name)
            return simulator.misbehave(what, always);
    throw std::invalid_argument("falha desconhecida: " + name);
}

struct Options {
    std::string device;
    std::string link;
    std::string recordsFile;
    terminalsim::GeneratorOptions generator;
    int baud = 9600;
    bool pace = false;
    long clockOffset = 0;
    bool silent = false;
    int corruptEvery = 0;
    terminalsim::Corruption corruption = terminalsim::Corruption::Flip;
    std::string misbehaviour;
};

// value() moves i past the option's argument and throws when the argument is missing. stoi, stol
// and stoul throw on text that is not a number or is out of range, and main reports these as
// std::exception. Returns false only for help, which stops parsing at once.
bool parse(int argc, char **argv, Options &options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::invalid_argument("falta o valor de " + arg);
            return argv[++i];
        };
        if (arg == "--device")
            options.device = value();
        else if (arg == "--link")
            options.link = value();
        else if (arg == "--records")
            options.recordsFile = value();
        else if (arg == "--generate")
            options.generator.count = std::stoul(value());
        else if (arg == "--seed")
            options.generator.seed = static_cast<unsigned>(std::stoul(value()));
        else if (arg == "--start")
            options.generator.start = value();
        else if (arg == "--baud")
            options.baud = std::stoi(value());
        else if (arg == "--pace")
            options.pace = true;
        else if (arg == "--clock-offset")
            options.clockOffset = std::stol(value());
        else if (arg == "--silent")
            options.silent = true;
        else if (arg == "--corrupt")
            options.corruptEvery = std::stoi(value());
        else if (arg == "--corrupt-mode") {
            // The mode is checked before assignment, so an unknown mode leaves the default Flip in
            // place.
            const std::string mode = value();
            if (mode != "flip" && mode != "truncate")
                throw std::invalid_argument("modo de corrupção desconhecido: " + mode);
            options.corruption =
                mode == "flip" ? terminalsim::Corruption::Flip : terminalsim::Corruption::Truncate;
        } else if (arg == "--misbehave")
            options.misbehaviour = value();
        else if (arg == "--help" || arg == "-h")
            return false;
        else
            throw std::invalid_argument("opção desconhecida: " + arg);
    }
    return true;
}

// A records file takes precedence, and the generator options are ignored when one is given.
std::vector<collector::Record> initialRecords(const Options &options) {
    if (options.recordsFile.empty())
        return terminalsim::generateRecords(options.generator);
    std::vector<collector::Record> records;
    std::string error;
    if (!collector::readCollectedFile(options.recordsFile, records, error))
        throw std::runtime_error(error);
    return records;
}

// Only the first word selects the command; a blank line does nothing.
void command(const std::string &line, terminalsim::TerminalSimulator &simulator) {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    if (verb == "mudo")
        simulator.setSilent(true);
    else if (verb == "fala")
        simulator.setSilent(false);
    else if (verb == "corromper") {
        // A missing or non-numeric N leaves every at 0, which turns corruption off. The mode also
        // falls back to Flip, because setCorruption uses its default argument here.
        int every = 0;
        words >> every;
        simulator.setCorruption(every);
    } else if (verb == "falha") {
        std::string what;
        words >> what;
        try {
            applyMisbehaviour(what, simulator);
        } catch (const std::invalid_argument &error) {
            std::cout << error.what() << std::endl;
        }
    } else if (verb == "relogio")
        std::cout << terminalsim::timestampOf(simulator.clock()) << std::endl;
    else if (verb == "registros") {
        for (const auto &record : simulator.records())
            std::cout << collector::formatLine(record) << '\n';
        std::cout << simulator.records().size() << " registros" << std::endl;
    } else if (verb == "sair")
        stopRequested = 1;
    else if (!verb.empty())
        std::cout << "comando desconhecido: " << verb << std::endl;
}

// Serves until a signal or "sair"; stdin commands while stdin lasts.
void serve(terminalsim::TerminalSimulator &simulator) {
    // The 200 ms poll means stopRequested is checked five times a second even with no input. After
    // end of file, stdin is no longer polled, because poll would report it ready at once; the loop
    // sleeps instead.
    bool stdinOpen = true;
    while (!stopRequested) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        // A poll timeout and a poll error both just go round the loop again.
        if (!stdinOpen || ::poll(&input, 1, 200) <= 0) {
            if (!stdinOpen)
                ::usleep(200'000);
            continue;
        }
        std::string line;
        if (!std::getline(std::cin, line)) {
            stdinOpen = false;
            continue;
        }
        command(line, simulator);
    }
}

} // namespace

// Order: records are checked in the constructor, the line is opened, the link is made, settings
// are applied, signals are installed, and only then does the worker start.
int main(int argc, char **argv) {
    Options options;
    try {
        if (!parse(argc, argv, options)) {
            std::cout << kUsage;
            return 0;
        }
        terminalsim::TerminalSimulator simulator(initialRecords(options));
        if (options.device.empty())
            simulator.openPseudoTerminal();
        else
            simulator.openDevice(options.device, options.baud);
        // Anything already at the link path is removed first, so a stale link from an earlier run
        // is replaced. A failed symlink throws with the errno text.
        if (!options.link.empty()) {
            ::unlink(options.link.c_str());
            if (::symlink(simulator.devicePath().c_str(), options.link.c_str()) != 0)
                throw std::runtime_error(options.link + ": " + std::strerror(errno));
        }
        simulator.setSilent(options.silent);
        simulator.setCorruption(options.corruptEvery, options.corruption);
        if (!options.misbehaviour.empty())
            applyMisbehaviour(options.misbehaviour, simulator);
        // Pacing reuses the --baud value, whether or not a device was given.
        simulator.setPaceBaud(options.pace ? options.baud : 0);
        simulator.setClockOffset(options.clockOffset);
        simulator.setLog([](const std::string &text) { std::cout << text << std::endl; });
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        simulator.start();
        std::cout << "terminal-sim: escutando em " << simulator.devicePath() << " ("
                  << simulator.records().size() << " registros)" << std::endl;
        serve(simulator);
        // The worker is joined before the link is removed.
        simulator.stop();
        if (!options.link.empty())
            ::unlink(options.link.c_str());
        return 0;
    } catch (const std::exception &error) {
        std::cerr << "terminal-sim: " << error.what() << '\n' << kUsage;
        return 1;
    }
}
