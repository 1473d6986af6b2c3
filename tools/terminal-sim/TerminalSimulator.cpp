/*
 * Simulates the collector terminal's side of the framed protocol. A worker thread started by
 * start() polls the line, feeds the bytes to a FrameDecoder and hands each complete request to
 * answer(), which dispatches to collectBegin, readChunk or setClock and passes the reply to send()
 * for faults, corruption and pacing. A collect copies the records into a snapshot, and later chunk
 * requests read only that copy, so they stay consistent while setRecords runs; setRecords and
 * Erase drop the snapshot, and chunk requests are then refused until the next collect. Records,
 * snapshot, faults, the reply counter, the clock offset, statistics and the log sink share one
 * mutex. A line must be opened with openPseudoTerminal or openDevice before start.
 */
#include "TerminalSimulator.h"

#include <chrono>
#include <climits>
#include <stdexcept>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

namespace drav::terminalsim {

using namespace collector;

namespace {

// Poll timeout of each read. It is also the pause when no peer is attached and the write timeout
// while babbling, so it bounds how long the loop takes to notice stop().
constexpr int kPollMs = 50;
// A frame left half-received for this long is given up, so a damaged
// request cannot swallow the next one.
constexpr auto kStaleInput = std::chrono::milliseconds(200);
// A babble for once lasts this long; then the line is quiet and the next
// attempt is answered.
constexpr auto kShortBabble = std::chrono::milliseconds(300);

// Runs before any records are stored, so a refused list never replaces the current one.
void checkRecords(const std::vector<Record> &records) {
    if (records.size() > kTerminalCapacity)
        throw std::invalid_argument("o terminal guarda no máximo " + std::to_string(kTerminalCapacity) +
                                    " registros");
    for (const Record &record : records)
        if (!isValidRecord(record))
            throw std::invalid_argument("registro inválido: " + record.timestamp + record.type +
                                        record.value);
}

// Echoes the request's sequence number so the driver can pair the reply with its request;
// StaleSequence alters it later in send().
Frame replyTo(const Frame &request, MessageType type, std::vector<std::uint8_t> payload = {}) {
    return Frame{type, request.seq, std::move(payload)};
}

// The NAK payload is one byte, the reason code.
Frame nak(const Frame &request, NakReason reason) {
    return replyTo(request, MessageType::Nak, {static_cast<std::uint8_t>(reason)});
}

// Reads the 14 digits as local time YYYYMMDDhhmmss, for example "20240515083000" gives 15 May 2024
// 08:30:00. Only text accepted by isValidTimestamp reaches the stoi calls. tm_isdst -1 lets mktime
// decide whether daylight saving applies.
std::optional<std::time_t> localTime(const std::vector<std::uint8_t> &digits) {
    const std::string text(digits.begin(), digits.end());
    if (!isValidTimestamp(text))
        return std::nullopt;
    std::tm parts{};
    parts.tm_year = std::stoi(text.substr(0, 4)) - 1900;
    parts.tm_mon = std::stoi(text.substr(4, 2)) - 1;
    parts.tm_mday = std::stoi(text.substr(6, 2));
    parts.tm_hour = std::stoi(text.substr(8, 2));
    parts.tm_min = std::stoi(text.substr(10, 2));
    parts.tm_sec = std::stoi(text.substr(12, 2));
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

// Truncate keeps the first half, for example a 21-byte frame becomes 10 bytes. Flip XORs one byte
// in the middle of the payload, at kHeaderSize + 4 for an 8-byte payload. Because this runs after
// encoding, the checksum no longer matches the frame.
void damage(std::vector<std::uint8_t> &bytes, std::size_t payloadSize, Corruption mode) {
    if (mode == Corruption::Truncate) {
        bytes.resize(bytes.size() / 2);
        return;
    }
    // A payload byte when there is one, else the CRC.
    const std::size_t at = payloadSize > 0 ? kHeaderSize + payloadSize / 2 : bytes.size() - 1;
    bytes[at] ^= 0x55;
}

} // namespace

// Records are checked before the simulator takes ownership of them.
TerminalSimulator::TerminalSimulator(std::vector<Record> records) {
    checkRecords(records);
    records_ = std::move(records);
}

// The worker is joined before the slave descriptor is closed, so the thread is never reading while
// the slave side goes away.
TerminalSimulator::~TerminalSimulator() {
    stop();
    if (slaveFd_ >= 0)
        ::close(slaveFd_);
}

// The master is set non-blocking for the polling reads, and both ends are set close-on-exec so
// child processes do not inherit them. devicePath_ receives the slave's name, which is the device
// the driver opens.
std::string TerminalSimulator::openPseudoTerminal() {
    int master = -1;
    int slave = -1;
    char name[PATH_MAX] = {};
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0)
        throw std::runtime_error("não foi possível abrir um pseudoterminal");
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave, F_SETFD, FD_CLOEXEC);
    // Raw before anyone writes, or the slave's line discipline echoes.
    configureRaw(slave, 9600);
    line_ = SerialLine(master);
    slaveFd_ = slave;
    devicePath_ = name;
    return devicePath_;
}

// The error text from SerialLine becomes the exception message. devicePath_ changes only when the
// device opened.
void TerminalSimulator::openDevice(const std::string &path, int baud) {
    std::string error;
    line_ = SerialLine::openDevice(path, baud, error);
    if (!line_.isOpen())
        throw std::runtime_error(error);
    devicePath_ = path;
}

// A second start while the thread runs does nothing. stopping_ is reset so a stopped simulator can
// be started again.
void TerminalSimulator::start() {
    if (!line_.isOpen())
        throw std::logic_error("simulator started without a line");
    if (thread_.joinable())
        return;
    stopping_ = false;
    thread_ = std::thread([this] { run(); });
}

// Safe to call whether or not start ran. The join waits at most about one poll period plus any
// reply being sent.
void TerminalSimulator::stop() {
    stopping_ = true;
    if (thread_.joinable())
        thread_.join();
}

// A negative value counts as 0, which is off. The counter restarts, so with n = 3 the third, sixth
// and later replies after this call are damaged.
void TerminalSimulator::setCorruption(int everyNthReply, Corruption mode) {
    std::lock_guard lock(mutex_);
    corruptEvery_ = everyNthReply < 0 ? 0 : everyNthReply;
    corruption_ = mode;
    repliesSent_ = 0;
}

// Resetting babbleUntil_ to the epoch also ends a babble already in progress.
void TerminalSimulator::misbehave(Misbehaviour what, bool always) {
    std::lock_guard lock(mutex_);
    misbehaviour_ = what;
    misbehaveAlways_ = always;
    babbleUntil_ = {};
}

// Each use is counted in stats, including every use of a fault that stays in force.
bool TerminalSimulator::takeMisbehaviour(Misbehaviour what) {
    std::lock_guard lock(mutex_);
    if (misbehaviour_ != what)
        return false;
    if (!misbehaveAlways_)
        misbehaviour_ = Misbehaviour::None;
    ++stats_.misbehaviours;
    return true;
}

void TerminalSimulator::setClockOffset(long seconds) {
    std::lock_guard lock(mutex_);
    clockOffset_ = seconds;
}

long TerminalSimulator::clockOffset() const {
    std::lock_guard lock(mutex_);
    return clockOffset_;
}

// The offset is added to the wall clock; a SetClock request sets it through setClock().
std::time_t TerminalSimulator::clock() const {
    return std::time(nullptr) + clockOffset();
}

// Dropping the snapshot makes the next ReadChunk get a NAK until a new collect.
void TerminalSimulator::setRecords(std::vector<Record> records) {
    checkRecords(records);
    std::lock_guard lock(mutex_);
    records_ = std::move(records);
    snapshot_.reset();
}

std::vector<Record> TerminalSimulator::records() const {
    std::lock_guard lock(mutex_);
    return records_;
}

SimulatorStats TerminalSimulator::stats() const {
    std::lock_guard lock(mutex_);
    return stats_;
}

void TerminalSimulator::setLog(std::function<void(const std::string &)> log) {
    std::lock_guard lock(mutex_);
    log_ = std::move(log);
}

// The sink is copied under the lock and called outside it. A sink that calls back into the
// simulator, such as records(), would otherwise deadlock on the non-recursive mutex.
void TerminalSimulator::log(const std::string &text) {
    std::function<void(const std::string &)> sink;
    {
        std::lock_guard lock(mutex_);
        sink = log_;
    }
    if (sink)
        sink(text);
}

// Babble runs at the top of each turn, so noise keeps flowing even while no request arrives.
void TerminalSimulator::run() {
    std::uint8_t buffer[512];
    auto lastByte = std::chrono::steady_clock::now();
    while (!stopping_) {
        babble();
        const long n = line_.readSome(buffer, sizeof buffer, kPollMs);
        // A negative value is a read error; zero means the poll timed out with no data.
        if (n < 0) {
            // No driver on the other side yet or any more: wait and listen again.
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
            continue;
        }
        const auto now = std::chrono::steady_clock::now();
        if (n == 0) {
            // A partial frame with no new byte for 200 ms is discarded, for example a request cut
            // short.
            if (decoder_.hasPartialInput() && now - lastByte > kStaleInput)
                decoder_.reset();
            continue;
        }
        // Only a read that brought bytes restarts the stale-input timer.
        lastByte = now;
        receive(buffer, static_cast<std::size_t>(n));
    }
}

void TerminalSimulator::receive(const std::uint8_t *data, std::size_t size) {
    {
        std::lock_guard lock(mutex_);
        stats_.bytesIn += size;
    }
    // While silent, input is dropped along with any decoder state, so nothing half-received is
    // answered after speaking resumes.
    if (silent_) {
        decoder_.reset();
        return;
    }
    decoder_.feed(data, size);
    // The rejected count is compared across the draining loop, and the difference is added to
    // damagedRequests.
    const std::size_t rejectedBefore = decoder_.rejectedFrames();
    while (auto request = decoder_.next()) {
        if (auto reply = answer(*request))
            send(*request, std::move(*reply));
    }
    if (decoder_.rejectedFrames() != rejectedBefore) {
        std::lock_guard lock(mutex_);
        stats_.damagedRequests += decoder_.rejectedFrames() - rejectedBefore;
    }
}

std::optional<Frame> TerminalSimulator::answer(const Frame &request) {
    {
        std::lock_guard lock(mutex_);
        ++stats_.requests;
    }
    switch (request.type) {
    case MessageType::Ping: {
        log("teste de comunicação");
        std::vector<std::uint8_t> payload;
        // The Pong payload is the current record count as 16 bits; checkRecords and Erase keep it
        // within kTerminalCapacity.
        putU16(payload, static_cast<std::uint16_t>(records().size()));
        return replyTo(request, MessageType::Pong, std::move(payload));
    }
    case MessageType::CollectBegin:
        return collectBegin(request);
    case MessageType::ReadChunk:
        return readChunk(request);
    // The lock scope closes before log(), which takes the same mutex.
    case MessageType::Erase: {
        std::lock_guard lock(mutex_);
        records_.clear();
        snapshot_.reset();
    }
        log("registros apagados");
        return replyTo(request, MessageType::Erased);
    case MessageType::SetClock:
        return setClock(request);
    default:
        return nak(request, NakReason::UnknownRequest);
    }
}

// The snapshot always holds the real records. OverCapacity changes only the reported count, to
// kTerminalCapacity + 1. The payload is a 16-bit count followed by one byte giving the records per
// chunk.
Frame TerminalSimulator::collectBegin(const Frame &request) {
    std::size_t count;
    {
        std::lock_guard lock(mutex_);
        snapshot_ = records_;
        count = records_.size();
    }
    log("coleta: " + std::to_string(count) + " registros");
    std::vector<std::uint8_t> payload;
    if (takeMisbehaviour(Misbehaviour::OverCapacity))
        count = kTerminalCapacity + 1;
    putU16(payload, static_cast<std::uint16_t>(count));
    payload.push_back(static_cast<std::uint8_t>(kRecordsPerChunk));
    return replyTo(request, MessageType::CollectInfo, std::move(payload));
}

// The request gets a NAK when no collect came before, the payload is not exactly 2 bytes, or the
// index is past the last chunk. !index is tested before *index is read. Chunk i starts at record i
// × kRecordsPerChunk; recordsInChunk gives its length, which can be shorter for the last chunk.
Frame TerminalSimulator::readChunk(const Frame &request) {
    const auto index = getU16(request.payload, 0);
    std::unique_lock lock(mutex_);
    if (!snapshot_ || !index || request.payload.size() != 2 || *index >= chunkCount(snapshot_->size()))
        return nak(request, NakReason::BadArgument);
    const auto first = snapshot_->begin() + static_cast<long>(*index * kRecordsPerChunk);
    std::vector<Record> part(first, first + static_cast<long>(recordsInChunk(snapshot_->size(), *index)));
    std::uint16_t sentIndex = *index;
    // Unlocked before takeMisbehaviour, which locks the same mutex.
    lock.unlock();
    if (takeMisbehaviour(Misbehaviour::WrongChunkIndex))
        ++sentIndex;
    if (takeMisbehaviour(Misbehaviour::WrongRecordCount))
        part.pop_back();
    return replyTo(request, MessageType::Chunk, encodeChunk(sentIndex, part));
}

// The offset is the requested time minus now, so clock() then reports the requested time and
// advances with the wall clock.
Frame TerminalSimulator::setClock(const Frame &request) {
    const auto when = localTime(request.payload);
    if (!when)
        return nak(request, NakReason::BadArgument);
    setClockOffset(static_cast<long>(*when - std::time(nullptr)));
    log("relógio acertado: " + std::string(request.payload.begin(), request.payload.end()));
    return replyTo(request, MessageType::ClockSet);
}

void TerminalSimulator::send(const Frame &request, Frame reply) {
    // The reply is dropped. If the fault is still in force after being taken, it is permanent and
    // the babble never ends; a one-time babble lasts kShortBabble.
    if (takeMisbehaviour(Misbehaviour::Babble)) {
        std::lock_guard lock(mutex_);
        babbleUntil_ = misbehaviour_ == Misbehaviour::Babble ? std::chrono::steady_clock::time_point::max()
                                                             : std::chrono::steady_clock::now() + kShortBabble;
        return;
    }
    // The cast wraps the sequence number, so a request with sequence 0 gets a reply with 255.
    if (takeMisbehaviour(Misbehaviour::StaleSequence))
        reply.seq = static_cast<std::uint8_t>(request.seq - 1);
    // Pong becomes Erased; any other type becomes Pong.
    if (takeMisbehaviour(Misbehaviour::WrongType))
        reply.type = reply.type == MessageType::Pong ? MessageType::Erased : MessageType::Pong;
    if (takeMisbehaviour(Misbehaviour::Nak))
        reply = nak(request, NakReason::BadArgument);
    auto bytes = encodeFrame(reply);
    {
        std::lock_guard lock(mutex_);
        ++repliesSent_;
        // Every reply sent counts toward the corruption cycle, including NAKs made by faults.
        // bytesOut counts the damaged size, which is halved by Truncate.
        if (corruptEvery_ > 0 && repliesSent_ % static_cast<std::size_t>(corruptEvery_) == 0) {
            damage(bytes, reply.payload.size(), corruption_);
            ++stats_.corruptedReplies;
        }
        stats_.bytesOut += bytes.size();
    }
    sendPaced(bytes);
}

// Each turn writes 64 bytes of noise and pauses 5 ms, alternating with the read poll in run().
void TerminalSimulator::babble() {
    {
        std::lock_guard lock(mutex_);
        if (std::chrono::steady_clock::now() >= babbleUntil_)
            return;
    }
    // Noise with no start byte in it: nothing a decoder can take for a frame.
    const std::vector<std::uint8_t> noise(64, 0x55);
    line_.writeAll(noise.data(), noise.size(), kPollMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// Sends bytes at the rate a real line of paceBaud_ would allow. At 9600 baud the slice is 9 bytes,
// followed by a sleep of 9 × 10,000,000 / 9600 = 9375 µs. Below 1000 baud the slice is one byte.
// stop() can cut a frame off partway.
void TerminalSimulator::sendPaced(const std::vector<std::uint8_t> &bytes) {
    const int baud = paceBaud_;
    if (baud <= 0) {
        line_.writeAll(bytes.data(), bytes.size(), 1000);
        return;
    }
    // Ten bits per byte on an 8N1 line; sent in slices of about 10 ms.
    const std::size_t slice = std::max<std::size_t>(1, static_cast<std::size_t>(baud) / 1000);
    for (std::size_t at = 0; at < bytes.size() && !stopping_; at += slice) {
        const std::size_t size = std::min(slice, bytes.size() - at);
        line_.writeAll(bytes.data() + at, size, 1000);
        std::this_thread::sleep_for(
            std::chrono::microseconds(size * 10'000'000 / static_cast<std::size_t>(baud)));
    }
}

} // namespace drav::terminalsim
