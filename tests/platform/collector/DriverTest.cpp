// The driver library end to end: loaded through the loader from a folder of
// its own (with its settings file), talking to the simulator over a
// pseudo-terminal pair.

#include "RecordGenerator.h"
#include "TerminalSimulator.h"

#include "platform/collector/CollectedFile.h"
#include "platform/collector/CollectorDriver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include <sys/resource.h>
#include <functional>
#include <memory>

using namespace drav;
using collector::CollectorDriver;
using collector::Record;
namespace status = collector::status;

namespace {

// Port 3 maps to the simulator's pseudo-terminal, 9 to a path that does not exist, and 5 to
// /dev/null. Ports 0 and -1 have no line in the settings.
constexpr qint32 kSimulatorPort = 3;
constexpr qint32 kMissingPort = 9;
constexpr qint32 kNotATerminalPort = 5;

// Every kind of record the terminal keeps, in the order the field keys them.
const std::vector<Record> kFieldDay{
    {"20240506060000", '3', "00012"}, // service order 12
    {"20240506060510", 'F', "A1B2C"}, // iButton ...
    {"20240506060512", '4', "00005"}, // ... and its quantity
    {"20240506061000", 'F', "0B77E"}, // punch: followed by another iButton
    {"20240506061005", 'F', "C0FFE"}, {"20240506061009", '4', "00017"},
    {"20240506062000", '3', "00000"},                                   // certificate order
    {"20240506062010", 'F', "A1B2C"}, {"20240506062011", '4', "01503"}, // certificate of 15 March
    {"20240506063000", '3', "00044"}, {"20240506070000", 'F', "D00D5"}, // punch as the last line
};

// Each test gets a fresh folder holding a copy of the library and its settings, a running
// simulator loaded with kFieldDay, and a driver loaded from that copy.
class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // The library is copied into the temporary folder, so its settings file and DATAMD.TMD lie
        // in that folder, beside it.
        const QString library = folder.filePath(CollectorDriver::libraryFileName());
        ASSERT_TRUE(QFile::copy(QStringLiteral(MINIDRAV_LIBRARY), library));
        simulator = std::make_unique<terminalsim::TerminalSimulator>(kFieldDay);
        // The pseudo-terminal is opened before the settings are written, because its device path
        // goes into them.
        const std::string device = simulator->openPseudoTerminal();
        writeConfig("COM" + std::to_string(kSimulatorPort) + "=" + device + "\n" + "COM" +
                    std::to_string(kMissingPort) + "=" + folder.filePath("no-such-device").toStdString() +
                    "\n" + "COM" + std::to_string(kNotATerminalPort) + "=/dev/null\n" +
                    "Timeout=300\nRetries=2\n");
        // The simulator starts before the driver is loaded.
        simulator->start();
        driver = std::make_unique<CollectorDriver>(library);
    }

    // The settings file is minidrav.cfg in the library's folder. ASSERT here ends only
    // writeConfig, not SetUp.
    void writeConfig(const std::string &text) {
        QFile file(folder.filePath("minidrav.cfg"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.c_str());
    }

    QString dataFile() const { return folder.filePath("DATAMD.TMD"); }

    // EXPECT rather than ASSERT: a missing file reports a failure and returns an empty string.
    std::string dataFileText() const {
        QFile file(dataFile());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "no data file";
        return file.readAll().toStdString();
    }

    // The expected data file is formatLine of each record followed by CR LF, in the terminal's
    // order.
    static std::string fileOf(const std::vector<Record> &records) {
        std::string text;
        for (const Record &record : records)
            text += collector::formatLine(record) + "\r\n";
        return text;
    }

    QTemporaryDir folder;
    std::unique_ptr<terminalsim::TerminalSimulator> simulator;
    std::unique_ptr<CollectorDriver> driver;
};

using Operation = std::function<qint32(const CollectorDriver &, qint32)>;
// Every operation takes a port and returns a status, so one table lets a test check them all the
// same way.
const std::vector<std::pair<const char *, Operation>> kOperations{
    {"test", &CollectorDriver::testaComunicacao},
    {"collect", &CollectorDriver::coletaDados},
    {"erase", &CollectorDriver::apagaDados},
    {"clock", &CollectorDriver::enviaDataHora},
};

} // namespace

TEST_F(DriverTest, TheDataFileLiesBesideTheLibrary) {
    // The folder path is made canonical before comparing, so a temporary folder reached through a
    // symbolic link still matches.
    EXPECT_EQ(driver->dataFilePath().toStdString(),
              (QFileInfo(folder.path()).canonicalFilePath() + "/DATAMD.TMD").toStdString());
}

TEST_F(DriverTest, TestCommunicationFindsTheTerminal) {
    EXPECT_EQ(driver->testaComunicacao(kSimulatorPort), status::Done);
}

TEST_F(DriverTest, CollectWritesExactlyTheTerminalsRecordsInTheLayout) {
    ASSERT_EQ(driver->coletaDados(kSimulatorPort), status::Done);
    EXPECT_EQ(dataFileText(), fileOf(kFieldDay));
    // The first line is 33 bytes: a space, the 14-digit time, 10 spaces, the kind '3', the data
    // "00012", then CR LF.
    EXPECT_EQ(dataFileText().substr(0, 33), " 20240506060000          300012\r\n");
    // The simulator still holds every record, so collecting did not erase them.
    EXPECT_EQ(simulator->records(), kFieldDay) << "collecting must not erase the terminal";
}

TEST_F(DriverTest, CollectGetsTheWholeMemoryAcrossManyChunks) {
    const auto full = terminalsim::generateRecords({collector::kTerminalCapacity, 5});
    simulator->setRecords(full);
    ASSERT_EQ(driver->coletaDados(kSimulatorPort), status::Done);
    std::vector<Record> written;
    std::string error;
    // The file is parsed back with readCollectedFile instead of compared as text.
    ASSERT_TRUE(collector::readCollectedFile(dataFile().toStdString(), written, error)) << error;
    EXPECT_EQ(written, full);
}

TEST_F(DriverTest, EraseEmptiesTheTerminalSoTheNextCollectGivesAnEmptyFile) {
    ASSERT_EQ(driver->coletaDados(kSimulatorPort), status::Done);
    ASSERT_EQ(driver->apagaDados(kSimulatorPort), status::Done);
    EXPECT_TRUE(simulator->records().empty());
    ASSERT_EQ(driver->coletaDados(kSimulatorPort), status::Done);
    // An empty terminal gives an empty file, not a missing one.
    EXPECT_EQ(dataFileText(), "");
}

TEST_F(DriverTest, SendDateTimeSetsTheTerminalClockToTheHostClock) {
    // The terminal clock is set 3 days and 1234 seconds behind. After the send, it must be within
    // one second of the host clock.
    simulator->setClockOffset(-3 * 24 * 3600 - 1234);
    ASSERT_EQ(driver->enviaDataHora(kSimulatorPort), status::Done);
    EXPECT_LE(std::labs(static_cast<long>(simulator->clock() - std::time(nullptr))), 1);
}

TEST_F(DriverTest, ASilentTerminalDoesNotAnswerAnyOperation) {
    simulator->setSilent(true);
    // The file is removed first, so the check below shows no operation created it.
    QFile::remove(dataFile());
    for (const auto &[name, operation] : kOperations)
        EXPECT_EQ(operation(*driver, kSimulatorPort), status::NoAnswer) << name;
    EXPECT_FALSE(QFile::exists(dataFile()));
    EXPECT_EQ(simulator->records(), kFieldDay);
}

TEST_F(DriverTest, APortThatCannotBeOpenedIsReportedForEveryOperation) {
    for (qint32 port : {kMissingPort, kNotATerminalPort, 0, -1}) {
        for (const auto &[name, operation] : kOperations)
            EXPECT_EQ(operation(*driver, port), status::PortUnavailable) << name << " on port " << port;
    }
    // No request reached the simulator, so every failure came from opening the port.
    EXPECT_EQ(simulator->stats().requests, 0u);
}

TEST_F(DriverTest, DamagedRepliesAreAskedForAgainAndNeverReachTheFile) {
    const auto full = terminalsim::generateRecords({400, 9});
    simulator->setRecords(full);
    // Both kinds of corruption, on every second and every third reply.
    for (auto mode : {terminalsim::Corruption::Flip, terminalsim::Corruption::Truncate}) {
        for (int every : {2, 3}) {
            SCOPED_TRACE(every);
            simulator->setCorruption(every, mode);
            const auto before = simulator->stats().corruptedReplies;
            ASSERT_EQ(driver->coletaDados(kSimulatorPort), status::Done);
            // The count proves that damaged replies were actually sent during this collect.
            EXPECT_GT(simulator->stats().corruptedReplies, before);
            EXPECT_EQ(dataFileText(), fileOf(full));
        }
    }
}

TEST_F(DriverTest, AFailedCollectLeavesThePreviousFileUntouched) {
    ASSERT_EQ(driver->coletaDados(kSimulatorPort), status::Done);
    const std::string previous = dataFileText();
    simulator->setRecords(terminalsim::generateRecords({200, 2}));
    // With every reply damaged, no chunk can get through.
    simulator->setCorruption(1); // every reply damaged
    EXPECT_EQ(driver->coletaDados(kSimulatorPort), status::NoAnswer);
    EXPECT_EQ(dataFileText(), previous);
    // Only DATAMD.TMD matches the pattern, so the failed collect left no other file starting with
    // that name.
    EXPECT_EQ(QDir(folder.path()).entryList({"DATAMD.TMD*"}, QDir::Files), QStringList{"DATAMD.TMD"});
}

TEST_F(DriverTest, APseudoTerminalThatIsGoneCannotBeOpened) {
    simulator->stop();
    // With both ends closed, opening the port fails, which gives PortUnavailable rather than
    // NoAnswer.
    simulator.reset(); // closes both ends of the pseudo-terminal
    EXPECT_EQ(driver->testaComunicacao(kSimulatorPort), status::PortUnavailable);
}

// Faults a terminal (or its line) may show with well-formed frames: once, the
// next attempt mends them and the file is exact; always, the collect gives up
// and the file from before stays as it was.
TEST_F(DriverTest, MisbehavingTerminalEndsInAnExactFileOrInNoAnswer) {
    using terminalsim::Misbehaviour;
    const auto full = terminalsim::generateRecords({100, 5});
    simulator->setRecords(full);
    for (const Misbehaviour fault :
         {Misbehaviour::StaleSequence, Misbehaviour::WrongType, Misbehaviour::Nak, Misbehaviour::WrongChunkIndex,
          Misbehaviour::WrongRecordCount, Misbehaviour::OverCapacity, Misbehaviour::Babble}) {
        SCOPED_TRACE(int(fault));
        QFile::remove(dataFile());
        const auto before = simulator->stats().misbehaviours;
        // The fault is shown once, the next attempt mends it, and the file is exact.
        simulator->misbehave(fault);
        ASSERT_EQ(driver->coletaDados(kSimulatorPort), status::Done);
        // Exactly one misbehaviour was counted for this collect.
        EXPECT_EQ(simulator->stats().misbehaviours, before + 1);
        EXPECT_EQ(dataFileText(), fileOf(full));

        // Now the fault repeats on every attempt.
        simulator->misbehave(fault, true);
        EXPECT_EQ(driver->coletaDados(kSimulatorPort), status::NoAnswer);
        // The file still holds the records of the collect that succeeded just before.
        EXPECT_EQ(dataFileText(), fileOf(full));
        EXPECT_EQ(QDir(folder.path()).entryList({"DATAMD.TMD*"}, QDir::Files), QStringList{"DATAMD.TMD"});
        // The simulator goes back to normal before the next fault.
        simulator->misbehave(Misbehaviour::None);
    }
}

TEST_F(DriverTest, TestAndEraseGiveUpOnATerminalThatKeepsMisbehaving) {
    using terminalsim::Misbehaviour;
    for (const Misbehaviour fault : {Misbehaviour::StaleSequence, Misbehaviour::WrongType, Misbehaviour::Nak,
                                     Misbehaviour::Babble}) {
        SCOPED_TRACE(int(fault));
        simulator->misbehave(fault, true);
        EXPECT_EQ(driver->testaComunicacao(kSimulatorPort), status::NoAnswer);
        EXPECT_EQ(driver->apagaDados(kSimulatorPort), status::NoAnswer);
        // A single fault is mended by the next attempt, so the communication test passes.
        simulator->misbehave(fault);
        EXPECT_EQ(driver->testaComunicacao(kSimulatorPort), status::Done);
        simulator->misbehave(Misbehaviour::None);
    }
}

// The file cannot be written here (the process may write no file that
// large): status 3, and the file of the last collect stays.
TEST_F(DriverTest, AFileThatCannotBeWrittenIsAFailureOfThisComputer) {
    ASSERT_EQ(driver->coletaDados(kSimulatorPort), status::Done);
    const std::string previous = dataFileText();
    simulator->setRecords(terminalsim::generateRecords({300, 4}));
    rlimit old{};
    // The limit is lowered to 1024 bytes. Each record line here is 33 bytes, so 300 records cannot
    // fit.
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // SIGXFSZ is ignored, so a write past the limit fails instead of killing the test process.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const qint32 result = driver->coletaDados(kSimulatorPort);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);

    EXPECT_EQ(result, 3);
    EXPECT_EQ(dataFileText(), previous);
    EXPECT_EQ(QDir(folder.path()).entryList({"DATAMD.TMD*"}, QDir::Files), QStringList{"DATAMD.TMD"});
}
