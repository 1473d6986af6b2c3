/*
 * Wraps one MariaDB client handle. It opens the handle, prepares the session, sends statements and
 * reads their replies, and tracks whether the transaction begun here is still held by the server.
 * A statement goes through bound(), then sendStatement(), which first drains any pending reply,
 * reconnects a dropped connection and refuses to go on once the server ended the transaction. It
 * then goes through readReply() and storedResult() or statementReply(), and ends in
 * statementDone(), which checks the server status after each whole reply. The members share sent_,
 * lost_, inTransaction_, ended_ and the ending code and reason; disconnect(), commit() and
 * rollback() clear them. The rest builds SQL literals from QVariants straight into UTF-8, scans
 * `:Name` parameters and splits scripts at semicolons.
 */
#include "platform/db/Connection.h"

#include "platform/format/Numbers.h"

#include <errmsg.h>
#include <mysql.h>
#include <mysqld_error.h>

#include <poll.h>

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

namespace drav::db {

namespace {

QByteArray utf8(const QString &s) { return s.toUtf8(); }

// Characters allowed in a parameter name and the ones that make a colon part of a word: any
// Unicode letter or digit, or underscore.
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// Removes ONLY_FULL_GROUP_BY and ANSI_QUOTES from a sql_mode list: the
// program's grouped queries name non-aggregated columns, and its texts are
// quoted with double quotes in places. Adds NO_AUTO_VALUE_ON_ZERO: key 0 is
// a real row (the certificate order of every company), not "next number".
// NO_ZERO_DATE and NO_ZERO_IN_DATE go too: the schema's date columns
// default to the zero date.
QString filteredSqlMode(const QString &mode) {
    // NO_AUTO_VALUE_ON_ZERO is in the dropped list so that it appears exactly once after the
    // append: "STRICT_TRANS_TABLES,NO_AUTO_VALUE_ON_ZERO,ONLY_FULL_GROUP_BY" becomes
    // "STRICT_TRANS_TABLES,NO_AUTO_VALUE_ON_ZERO".
    static const QStringList kDropped = {QStringLiteral("ONLY_FULL_GROUP_BY"), QStringLiteral("ANSI_QUOTES"),
                                         QStringLiteral("ANSI"), QStringLiteral("NO_AUTO_VALUE_ON_ZERO"),
                                         QStringLiteral("NO_ZERO_DATE"), QStringLiteral("NO_ZERO_IN_DATE")};
    QStringList kept;
    // Names are compared exactly. An empty mode (no row read) yields just "NO_AUTO_VALUE_ON_ZERO".
    for (const QString &m : mode.split(u',', Qt::SkipEmptyParts))
        if (!kDropped.contains(m))
            kept << m;
    kept << QStringLiteral("NO_AUTO_VALUE_ON_ZERO");
    return kept.join(u',');
}

} // namespace

Connection::Connection() = default;

Connection::~Connection() { disconnect(); }

bool Connection::isConnected() const { return mysql_ != nullptr; }

// Throws with the client's "server gone" code, so a never-connected object reports the same code a
// lost server does.
void Connection::ensureConnected() const {
    if (!mysql_)
        throw DbError(CR_SERVER_GONE_ERROR, QStringLiteral("Not connected"), QStringLiteral("HY000"));
}

void Connection::connect(const ConnectParams &p) {
    // Disconnecting first resets every flag and drops queued beforeCommit actions. params_ is
    // stored before open(), which reads it, and reconnectIfDropped() later reuses it.
    disconnect();
    params_ = p;
    open("utf8mb4");
    // If the session setup fails, the handle is closed, so isConnected() never reports a
    // half-prepared session.
    try {
        prepareSession();
    } catch (...) {
        disconnect();
        throw;
    }
}

void Connection::open(const char *charset) {
    MYSQL *m = mysql_init(nullptr);
    if (!m)
        throw DbError(CR_OUT_OF_MEMORY, QStringLiteral("Out of memory"), QStringLiteral("HY000"));
    mysql_optionsv(m, MYSQL_SET_CHARSET_NAME, charset);
    // Connect timeout in seconds, passed by pointer as the option requires.
    unsigned timeout = 10;
    mysql_optionsv(m, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    const QByteArray host = utf8(params_.host.isEmpty() ? QStringLiteral("localhost") : params_.host);
    const QByteArray user = utf8(params_.user), pass = utf8(params_.password), db = utf8(params_.database);
    // Port 0 lets the client library use its default, and 3306 is treated the same way.
    const unsigned port = (params_.port == 0 || params_.port == 3306) ? 0u : unsigned(params_.port);
    // The client library takes "localhost" as the local socket and ignores
    // the port; with an explicit port the user means TCP on this machine.
    const bool local = host.compare("localhost", Qt::CaseInsensitive) == 0;
    const char *hostArg = local && port != 0 ? "127.0.0.1" : host.constData();
    if (!mysql_real_connect(m, hostArg, user.constData(), pass.constData(),
                            db.isEmpty() ? nullptr : db.constData(), port, nullptr, 0)) {
        // The error texts are copied before mysql_close(), which frees the handle they come from.
        DbError err(mysql_errno(m), QString::fromUtf8(mysql_error(m)), QString::fromLatin1(mysql_sqlstate(m)));
        mysql_close(m);
        throw err;
    }
    // A server older than utf8mb4 takes utf8 (the program's texts are latin1 anyway).
    if (mysql_set_character_set(m, charset) != 0)
        mysql_set_character_set(m, "utf8");
    // mysql_ is set only after a successful connect, so a failed open() leaves the object
    // disconnected.
    mysql_ = m;
    lost_ = false;
}

// Runs on connect and after every reconnect through the normal statement path, so mysql_ must
// already be set. After a reconnect that ended an open transaction, ended_ is set and
// checkTransactionAfter() ignores these statements.
void Connection::prepareSession() {
    run("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED");
    Result mode = query(QStringLiteral("SELECT @@SESSION.sql_mode"));
    const QString filtered = filteredSqlMode(mode.rowCount() ? mode.text(0, 0) : QString());
    // The filtered mode is bound as a parameter, so it reaches the server as a quoted, escaped
    // text literal.
    execute(QStringLiteral("SET SESSION sql_mode = :mode"), {{QStringLiteral("mode"), filtered}});
}

void Connection::disconnect() {
    if (mysql_) {
        mysql_close(mysql_);
        mysql_ = nullptr;
    }
    // Every transaction and pending-reply flag goes with the handle, so a later connect() starts
    // from a clean state.
    inTransaction_ = false;
    lost_ = false;
    sent_ = Sent::Nothing;
    beforeCommit_.clear();
    clearEnded();
}

void Connection::clearEnded() {
    ended_ = false;
    endedCode_ = 0;
    endedReason_.clear();
}

// Called once a reply has been read whole. The statement itself succeeded, but if the server no
// longer holds the transaction (for example after an implicit commit), this throws
// TransactionEndedError anyway.
void Connection::statementDone() {
    checkTransactionAfter(0);
    if (ended_)
        throwTransactionEnded();
}

[[noreturn]] void Connection::raise(const QString &context) {
    // The error number, message and SQLSTATE are all read before anything else can reach the
    // library and overwrite them.
    const unsigned code = mysql_errno(mysql_);
    QString msg = QString::fromUtf8(mysql_error(mysql_));
    // The context text is used only when the server gave no message of its own.
    if (!context.isEmpty() && msg.isEmpty())
        msg = context;
    const QString state = QString::fromLatin1(mysql_sqlstate(mysql_));
    if (code == CR_SERVER_GONE_ERROR || code == CR_SERVER_LOST)
        lost_ = true;
    checkTransactionAfter(code);
    // An error that ended the transaction is thrown as TransactionEndedError with the prepared
    // reason in place of the server's plain message.
    if (ended_)
        throw TransactionEndedError(code, endedReason_, state);
    throw DbError(code, msg, state);
}

bool Connection::droppedByServer() const {
    if (lost_)
        return true;
    // An idle connection has nothing to read: anything there (the server's
    // farewell packet, end of file) means the server closed it.
    my_socket socket = -1;
    // When the socket cannot be read, the connection is assumed alive and the next statement
    // reports any failure itself.
    if (mariadb_get_infov(mysql_, MARIADB_CONNECTION_SOCKET, &socket) != 0 || socket < 0)
        return false;
    pollfd p{socket, POLLIN, 0};
    // A zero timeout makes this a check that never blocks: any readable byte on an idle socket
    // counts as dropped.
    return ::poll(&p, 1, 0) > 0;
}

void Connection::reconnectIfDropped() {
    // This must come first: unread rows on the socket would otherwise make droppedByServer()
    // report a drop.
    dropPendingReply();  // its rows would look like the server's farewell
    if (!droppedByServer())
        return;
    // The transaction is marked ended before reconnecting, so sendStatement() then throws instead
    // of running the statement in autocommit on the new session.
    if (inTransaction_ && !ended_)
        endTransaction(CR_SERVER_LOST, QStringLiteral("a conexão com o servidor caiu"));
    mysql_close(mysql_);
    mysql_ = nullptr;
    open("utf8mb4");
    prepareSession();
}

// Queued beforeCommit actions belong to the lost transaction and are discarded with it. Code 0
// marks an implicit commit.
void Connection::endTransaction(unsigned code, const QString &reason) {
    ended_ = true;
    beforeCommit_.clear();
    endedCode_ = code;
    endedReason_ = QStringLiteral("A transação foi desfeita pelo servidor (%1). Nada do que estava em andamento "
                                  "foi gravado.")
                       .arg(reason);
}

[[noreturn]] void Connection::throwTransactionEnded() {
    throw TransactionEndedError(endedCode_, endedReason_, QStringLiteral("40001"));
}

bool Connection::serverInTransaction() const {
    // After a lost connection, the status of the last reply would be stale, so it is not
    // consulted.
    if (!mysql_ || lost_)
        return false;
    unsigned status = 0;
    mariadb_get_infov(mysql_, MARIADB_CONNECTION_SERVER_STATUS, &status);
    return status & SERVER_STATUS_IN_TRANS;
}

// Does nothing without a transaction of our own or once one is already recorded as ended, so the
// first cause is the one reported.
void Connection::checkTransactionAfter(unsigned errorCode) {
    if (!inTransaction_ || ended_)
        return;
    // The server text is read before the ROLLBACK below could replace it.
    const QString server = QString::fromUtf8(mysql_error(mysql_));
    switch (errorCode) {
    case 0:
        // The statement went through, but may have committed implicitly.
        if (!serverInTransaction())
            endTransaction(0, QStringLiteral("um comando a confirmou implicitamente"));
        return;
    case ER_LOCK_DEADLOCK:
    case CR_SERVER_GONE_ERROR:
    case CR_SERVER_LOST:
        endTransaction(errorCode, server);
        return;
    case ER_LOCK_WAIT_TIMEOUT:
        // The server undid only the statement; the whole transaction goes, so
        // that nothing half done is committed later.
        mysql_real_query(mysql_, "ROLLBACK", 8);
        endTransaction(errorCode, server);
        return;
    // Any other error, such as a duplicate key, leaves the transaction open for the caller to
    // decide.
    default:
        return;
    }
}

void Connection::run(const QByteArray &sql) {
    sendStatement(sql, Sent::Query);
    readReply();
}

void Connection::sendStatement(const QByteArray &sql, Sent kind) {
    // The masked text is taken out first, so a throw below cannot leave it to be shown for a later
    // statement.
    const QString observed = std::exchange(observed_, QString());
    ensureConnected();
    reconnectIfDropped();
    // Once the server ended the transaction, every statement is refused until commit() or
    // rollback() acknowledges it.
    if (ended_)
        throwTransactionEnded();
    if (observer_)
        observer_(observed.isNull() ? QString::fromUtf8(sql) : observed);
    // On a send failure, sent_ stays unchanged and raise() reports the error.
    if (mysql_send_query(mysql_, sql.constData(), (unsigned long)sql.size()) != 0)
        raise();
    // Recorded only after a successful send, so only a statement actually sent waits for its
    // reply.
    sent_ = kind;
}

void Connection::readReply() {
    // Cleared before reading, so a failed read does not leave a reply marked pending.
    sent_ = Sent::Nothing;
    if (mysql_read_query_result(mysql_) != 0)
        raise();
}

// A pending query's reply is read and discarded without throwing. Its error still updates lost_
// and the transaction state, so the next statement sees a drop or an ended transaction.
void Connection::dropPendingReply() {
    if (sent_ == Sent::Nothing)
        return;
    if (sent_ == Sent::Write)
        return finishSent(); // a write's failure is never dropped
    sent_ = Sent::Nothing;
    if (mysql_read_query_result(mysql_) != 0) {
        const unsigned code = mysql_errno(mysql_);
        lost_ = lost_ || code == CR_SERVER_GONE_ERROR || code == CR_SERVER_LOST;
        checkTransactionAfter(code);
        return;
    }
    if (MYSQL_RES *res = mysql_store_result(mysql_))
        mysql_free_result(res);
    checkTransactionAfter(0);
}

Result Connection::storedResult() {
    MYSQL_RES *res = mysql_store_result(mysql_);
    // A null result with no result columns is a statement without rows and gives an empty Result.
    // A null result with columns means the rows could not be stored, which is an error.
    if (!res) {
        if (mysql_field_count(mysql_) != 0)
            raise();
        statementDone();
        return Result();
    }
    Result result(res);
    statementDone();
    return result;
}

QByteArray Connection::bound(const QString &sql, const Params &params) {
    // Without parameters the text is sent as given, so colons in it are never scanned.
    if (params.empty())
        return utf8(sql);
    QByteArray text = utf8(bind(sql, params));
    // The masked copy is built only when an observer exists and at least one parameter is secret.
    if (observer_ && std::any_of(params.begin(), params.end(), [](const Param &p) { return p.secret; }))
        observed_ = bindMasked(sql, params);
    return text;
}

quint64 Connection::execute(const QString &sql, const Params &params) {
    return executeUtf8(bound(sql, params));
}

quint64 Connection::executeUtf8(const QByteArray &sql) {
    run(sql);
    return statementReply();
}

void Connection::sendUtf8(const QByteArray &sql) { sendStatement(sql, Sent::Write); }

// Does nothing unless a write's reply is pending. A query's rows are left for receive().
void Connection::finishSent() {
    if (sent_ != Sent::Write)
        return;
    readReply();
    statementReply();
}

quint64 Connection::statementReply() {
    // A statement that returns rows anyway (SHOW, a SELECT run for effect):
    // drain it so the connection stays usable.
    if (MYSQL_RES *res = mysql_store_result(mysql_)) {
        // Rows are discarded, and 0 is reported as affected.
        mysql_free_result(res);
        statementDone();
        return 0;
    }
    if (mysql_field_count(mysql_) != 0)
        raise();
    const my_ulonglong n = mysql_affected_rows(mysql_);
    statementDone();
    // The library's (my_ulonglong)-1 marks an error, which is reported as 0 rows.
    return n == my_ulonglong(-1) ? 0 : quint64(n);
}

Result Connection::query(const QString &sql, const Params &params) {
    run(bound(sql, params));
    return storedResult();
}

void Connection::send(const QString &sql, const Params &params) {
    sendStatement(bound(sql, params), Sent::Query);
}

Result Connection::receive() {
    // Also thrown when another statement already drained the sent query's rows.
    if (sent_ != Sent::Query)
        throw DbError(0, QStringLiteral("Nenhuma consulta à espera de resposta"), QStringLiteral("HY000"));
    ensureConnected();
    readReply();
    return storedResult();
}

int Connection::executeScript(const QString &script) {
    int n = 0;
    // Statements are run unbound, so their colons are never parameters. Any rows they return are
    // discarded one by one.
    for (const QString &statement : splitScript(script)) {
        run(utf8(statement));
        if (MYSQL_RES *res = mysql_store_result(mysql_))
            mysql_free_result(res);
        else if (mysql_field_count(mysql_) != 0)
            raise();
        statementDone();
        ++n;
    }
    return n;
}

namespace {

// Literals are written as UTF-8 straight into the caller's buffer: the bulk
// path writes hundreds of thousands of them per import.

void appendEscaped(QByteArray &out, st_mysql *mysql, QByteArrayView text) {
    const qsizetype at = out.size();
    // Sized for the worst case: every byte escaped, plus the terminating NUL that the escaping
    // functions write. The buffer is then cut to the real length; "O'Brien" (7 bytes) reserves 15
    // and keeps 8.
    out.resize(at + text.size() * 2 + 1);
    // With a handle, escaping follows the connection's character set. Without one, it is the plain
    // escaping that ignores any character set.
    const unsigned long len = mysql
                                  ? mysql_real_escape_string(mysql, out.data() + at, text.data(), text.size())
                                  : mysql_escape_string(out.data() + at, text.data(), text.size());
    out.truncate(at + qsizetype(len));
}

// ASCII with nothing any escaping would touch (NUL, quotes, backslash, line
// ends, ^Z): the same bytes whatever the character set and escaping mode.
bool plainAscii(const QString &text) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x80 || u == 0 || u == '\'' || u == '"' || u == '\\' || u == '\n' || u == '\r' || u == 0x1a)
            return false;
    }
    return true;
}

void appendQuotedText(QByteArray &out, st_mysql *mysql, const QString &text) {
    // Fast path, copied without escaping: abc becomes 'abc' in five bytes.
    if (plainAscii(text)) {
        const qsizetype at = out.size();
        out.resize(at + text.size() + 2);
        char *to = out.data() + at;
        *to++ = '\'';
        // Every character is below 0x80 here, so narrowing to char is lossless.
        to = std::transform(text.cbegin(), text.cend(), to, [](QChar c) { return char(c.unicode()); });
        *to = '\'';
        return;
    }
    out += '\'';
    appendEscaped(out, mysql, text.toUtf8());
    out += '\'';
}

// Fixed-width digits; dates and times are written by hand (QDate::toString
// parses its format at every call).
char *putDigits(char *at, int value, int width) {
    // Writes from the last digit backwards, so width 2 turns 7 into "07". Callers keep values
    // within the width.
    for (int i = width - 1; i >= 0; --i, value /= 10)
        at[i] = char('0' + value % 10);
    return at + width;
}

// "a-b-c" / "a:b:c": the first part `firstWidth` digits, the others two.
char *putThreeParts(char *at, int a, int firstWidth, char separator, int b, int c) {
    at = putDigits(at, a, firstWidth);
    *at++ = separator;
    at = putDigits(at, b, 2);
    *at++ = separator;
    return putDigits(at, c, 2);
}

char *putIsoDate(char *at, const QDate &d) {
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day);
    return putThreeParts(at, year, 4, '-', month, day);
}
char *putIsoTime(char *at, const QTime &t) {
    return putThreeParts(at, t.hour(), 2, ':', t.minute(), t.second());
}

// Only years 1 to 9999 take the hand-written path. Year 0, negative years and five-digit years use
// Qt's ISO text.
bool fourDigitYear(const QDate &d) {
    return d.year() >= 1 && d.year() <= 9999;
}

// "'yyyy-MM-dd'", "'hh:mm:ss'", "'yyyy-MM-dd hh:mm:ss'"; the ISO text for
// years of other widths.
void appendQuotedDate(QByteArray &out, const QDate &d) {
    if (!fourDigitYear(d)) {
        out += '\'' + d.toString(Qt::ISODate).toUtf8() + '\'';
        return;
    }
    // 12 bytes: quote, ten date characters, quote. The braces zero the rest, which is then
    // overwritten.
    char text[12] = {'\''};
    *putIsoDate(text + 1, d) = '\'';
    out.append(text, sizeof text);
}
void appendQuotedTime(QByteArray &out, const QTime &t) {
    // 10 bytes: quote, hh:mm:ss, quote. Milliseconds are not written.
    char text[10] = {'\''};
    *putIsoTime(text + 1, t) = '\'';
    out.append(text, sizeof text);
}
void appendQuotedDateTime(QByteArray &out, const QDateTime &dt) {
    const QDate d = dt.date();
    if (!fourDigitYear(d)) {
        char time[8];
        putIsoTime(time, dt.time());
        // Same shape as the fast path: ISO date, a space, the eight-character time, with the
        // date's own width.
        out += '\'' + d.toString(Qt::ISODate).toUtf8() + ' ' + QByteArray(time, sizeof time) + '\'';
        return;
    }
    // 21 bytes: quote, ten date characters, space, eight time characters, quote.
    char text[21] = {'\''};
    char *at = putIsoDate(text + 1, d);
    *at++ = ' ';
    *putIsoTime(at, dt.time()) = '\'';
    out.append(text, sizeof text);
}

template <typename Integer> void appendInteger(QByteArray &out, Integer value) {
    // 24 characters hold any 64-bit value with its sign (at most 20 digits), so to_chars cannot
    // run out of room.
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end - digits);
}

void appendNumber(QByteArray &out, double value) {
    // A value isSqlNumber() rejects throws with SQLSTATE 22003 before anything is appended.
    if (!isSqlNumber(value))
        throw DbError(0, QStringLiteral("Valor numérico inválido: %1").arg(value), QStringLiteral("22003"));
    // Whole numbers below 10000 are their digits in the shortest notation
    // too (from 100000 on it may be "1e+05"); quantities mostly are.
    if (value == std::trunc(value) && std::abs(value) < 10000)
        appendInteger(out, qint64(value));
    else
        out += sqlNumber(value).toLatin1();
}

// Literals of every type but text; false for text (and anything else that
// is written as its text).
bool appendTypedLiteral(QByteArray &out, const QVariant &v) {
    // An invalid QVariant and a null one of any type are both written as NULL.
    if (!v.isValid() || v.isNull()) {
        out += "NULL";
        return true;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        // Booleans are written as 1 and 0.
        out += v.toBool() ? '1' : '0';
        return true;
    case QMetaType::Int: // the common case, read without QVariant's conversion
        // The type was checked just above, so the stored int is read directly.
        appendInteger(out, *static_cast<const int *>(v.constData()));
        return true;
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        // Signed and unsigned integers are widened to 64 bits, keeping their sign and full range.
        appendInteger(out, v.toLongLong());
        return true;
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        appendInteger(out, v.toULongLong());
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        appendNumber(out, v.toDouble());
        return true;
    case QMetaType::QDate: {
        // An invalid date, time or datetime becomes NULL, never a malformed literal.
        const QDate &d = *static_cast<const QDate *>(v.constData());
        if (d.isValid())
            appendQuotedDate(out, d);
        else
            out += "NULL";
        return true;
    }
    case QMetaType::QTime: {
        const QTime t = v.toTime();
        if (t.isValid())
            appendQuotedTime(out, t);
        else
            out += "NULL";
        return true;
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        if (dt.isValid())
            appendQuotedDateTime(out, dt);
        else
            out += "NULL";
        return true;
    }
    default:
        // Returning false lets the caller write the value as text.
        return false;
    }
}

void appendLiteralOf(QByteArray &out, st_mysql *mysql, const QVariant &v) {
    // The buffer size is remembered, so a literal that throws leaves the caller's
    // statement-in-progress exactly as it was.
    const qsizetype before = out.size();
    try {
        if (appendTypedLiteral(out, v))
            return;
    } catch (...) {
        out.truncate(before);
        throw;
    }
    // Bytes go as a hex literal: exactly those bytes, whatever the character sets.
    if (v.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = v.toByteArray();
        // An empty array is written as ''; otherwise each byte becomes two hex digits, so 0x00
        // 0xFF becomes X'00ff'.
        out += bytes.isEmpty() ? QByteArray("''") : "X'" + bytes.toHex() + '\'';
        return;
    }
    // Strings, and any other type QVariant can render as a string, become quoted, escaped UTF-8
    // text.
    appendQuotedText(out, mysql, v.toString());
}

QString literalOf(st_mysql *mysql, const QVariant &v) {
    QByteArray out;
    appendLiteralOf(out, mysql, v);
    return QString::fromUtf8(out);
}

} // namespace

// Uses the live handle when connected. With mysql_ null it falls back to the plain escaping.
QString Connection::literal(const QVariant &v) const { return literalOf(mysql_, v); }

void Connection::appendLiteral(QByteArray &utf8, const QVariant &value) const {
    appendLiteralOf(utf8, mysql_, value);
}

QString plainLiteral(const QVariant &value) { return literalOf(nullptr, value); }

void appendPlainLiteral(QByteArray &utf8, const QVariant &value) {
    appendLiteralOf(utf8, nullptr, value);
}

QString identificador(const QString &nome) {
    // A name like a`b becomes `a``b`.
    return u'`' + QString(nome).replace(u'`', QStringLiteral("``")) + u'`';
}

void scanParameters(const QString &sql, const std::function<void(QStringView)> &text,
                    const std::function<void(const QString &)> &parameter) {
    const int n = sql.size();
    // Text is handed on in slices between parameters rather than character by character.
    int chunk = 0;  // start of the text not yet handed on
    QChar quote;
    for (int i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            // Inside quotes, a backslash skips the next character. A doubled quote closes and
            // reopens the quote, so 'it''s' stays one quoted span.
            if (c == u'\\')
                ++i;
            else if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'`') {
            quote = c;
            continue;
        }
        // ":Name" – but not "::" nor a colon inside a word (times like 10:30 are quoted anyway).
        if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_') &&
            (i == 0 || (!isIdentChar(sql[i - 1]) && sql[i - 1] != u':'))) {
            int j = i + 1;
            while (j < n && isIdentChar(sql[j]))
                ++j;
            text(QStringView(sql).mid(chunk, i - chunk));
            parameter(sql.mid(i + 1, j - i - 1));
            chunk = j;
            // Resumes just after the name, because the loop's increment adds one.
            i = j - 1;
        }
    }
    // The final slice is always handed on, even when it is empty.
    text(QStringView(sql).mid(chunk));
}

QStringList parameterNames(const QString &sql) {
    QStringList names;
    scanParameters(
        sql, [](QStringView) {},
        [&names](const QString &name) {
            // Duplicates are compared case-insensitively, and the first spelling seen is the one
            // kept.
            if (!names.contains(name, Qt::CaseInsensitive))
                names << name;
        });
    return names;
}

QString Connection::bind(const QString &sql, const Params &params) const {
    return bindAs(sql, params, false);
}

QString Connection::bindMasked(const QString &sql, const Params &params) const {
    return bindAs(sql, params, true);
}

QString Connection::bindAs(const QString &sql, const Params &params, bool maskSecrets) const {
    QString out;
    out.reserve(sql.size() + 32);
    scanParameters(
        sql, [&out](QStringView chunk) { out += chunk; },
        [&](const QString &name) {
            const auto found = std::find_if(params.begin(), params.end(), [&name](const Param &p) {
                return p.name.compare(name, Qt::CaseInsensitive) == 0;
            });
            // A name with no matching parameter throws before anything is sent. Parameters the
            // statement does not name are ignored.
            if (found == params.end())
                throw DbError(0, QStringLiteral("Parameter '%1' not found").arg(name),
                              QStringLiteral("HY000"));
            // Matching is case-insensitive, and the first parameter with that name wins.
            out += maskSecrets && found->secret ? QStringLiteral("'***'") : literal(found->value);
        });
    return out;
}

quint64 Connection::lastInsertId() const {
    ensureConnected();
    return quint64(mysql_insert_id(mysql_));
}

quint64 Connection::lastMatchedRows() const {
    ensureConnected();
    // The server reports "Rows matched: N  Changed: M  Warnings: W" for an UPDATE.
    if (const char *info = mysql_info(mysql_)) {
        // Compiled once and shared by all calls. The count is read only when the info text starts
        // with "Rows matched:".
        static const QRegularExpression matched(QStringLiteral("^Rows matched:\\s*(\\d+)"));
        const auto m = matched.match(QString::fromLatin1(info));
        if (m.hasMatch())
            return m.captured(1).toULongLong();
    }
    // Statements without that info text fall back to the affected rows, with the error value -1
    // reported as 0.
    const my_ulonglong n = mysql_affected_rows(mysql_);
    return n == my_ulonglong(-1) ? 0 : quint64(n);
}

QStringList Connection::primaryKeyColumns(const QString &table) {
    // DATABASE() limits the lookup to the current database. ORDINAL_POSITION gives the key order.
    const Result r = query(QStringLiteral("SELECT COLUMN_NAME FROM information_schema.KEY_COLUMN_USAGE "
                                          "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = :t "
                                          "AND CONSTRAINT_NAME = 'PRIMARY' ORDER BY ORDINAL_POSITION"),
                           {{QStringLiteral("t"), table}});
    QStringList columns;
    for (int i = 0; i < r.rowCount(); ++i)
        columns << r.text(i, 0);
    return columns;
}

void Connection::begin() {
    run("START TRANSACTION");
    // Set only after START TRANSACTION succeeded, so a failed begin leaves no transaction to
    // track.
    inTransaction_ = true;
    beforeCommit_.clear();
}

void Connection::beforeCommit(std::function<void()> action) {
    beforeCommit_.push_back(std::move(action));
}

void Connection::beginReadSnapshot() {
    // Without SESSION the level is the next transaction's only.
    executeUtf8("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ");
    try {
        executeUtf8("START TRANSACTION WITH CONSISTENT SNAPSHOT, READ ONLY");
    } catch (const DbError &e) {
        // Only a parse error, from a server that does not know READ ONLY, leads to the plain
        // snapshot. Any other error propagates.
        if (e.code() != ER_PARSE_ERROR)
            throw;
        executeUtf8("START TRANSACTION WITH CONSISTENT SNAPSHOT");
    }
    inTransaction_ = true;
    beforeCommit_.clear();
}

void Connection::commit() {
    // A failed write pending from the transaction throws here, before any COMMIT is sent.
    finishSent(); // a statement that failed is never committed around
    ensureConnected();
    reconnectIfDropped();  // a transaction on a dropped connection is gone: never "commit" a fresh one
    if (!ended_) {
        std::vector<std::function<void()>> actions;
        // The list is emptied before the actions run, so an action runs at most once even when one
        // of them throws.
        actions.swap(beforeCommit_);
        for (const std::function<void()> &action : actions)
            action();
        // The actions may have sent writes with sendUtf8(). The last reply is read, and its error
        // thrown, before COMMIT.
        finishSent();
    }
    inTransaction_ = false;
    if (ended_) {
        // The error is copied before clearEnded(), so the acknowledgment happens even though
        // commit() throws.
        const TransactionEndedError error(endedCode_, endedReason_, QStringLiteral("40001"));
        clearEnded();
        throw error;
    }
    run("COMMIT");
}

void Connection::rollback() {
    // Whatever happens, the transaction is over from our side: a failed
    // rollback means the connection is gone and the server rolled back.
    try {
        finishSent();
    } catch (const DbError &) {
        // undone with the rest
    }
    inTransaction_ = false;
    beforeCommit_.clear();
    clearEnded();
    // ROLLBACK is sent even after the server ended the transaction, so the session is left with no
    // transaction open.
    run("ROLLBACK");
}

// A disconnected object never reports a transaction, whatever the flags say.
bool Connection::inTransaction() const { return mysql_ && (inTransaction_ || serverInTransaction()); }

std::vector<QString> splitScript(const QString &script) {
    std::vector<QString> out;
    QString current;
    const int n = script.size();
    QChar quote;
    auto flush = [&] {
        const QString s = current.trimmed();
        if (!s.isEmpty())
            out.push_back(s);
        current.clear();
    };
    for (int i = 0; i < n; ++i) {
        const QChar c = script[i];
        if (!quote.isNull()) {
            current += c;
            // Backslash escapes apply inside single and double quotes but not inside backquotes.
            // Both characters are kept in the statement.
            if (c == u'\\' && quote != u'`' && i + 1 < n) {
                current += script[++i];
            } else if (c == quote) {
                // A doubled quote is an escaped quote, not the end.
                if (i + 1 < n && script[i + 1] == quote) {
                    current += script[++i];
                } else {
                    quote = QChar();
                }
            }
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'`') {
            quote = c;
            current += c;
        } else if (c == u'-' && i + 2 < n && script[i + 1] == u'-' && script[i + 2].isSpace()) {
            while (i < n && script[i] != u'\n')
                ++i;
            current += u'\n';
        } else if (c == u'#') {
            while (i < n && script[i] != u'\n')
                ++i;
            current += u'\n';
        } else if (c == u'/' && i + 1 < n && script[i + 1] == u'*' && !(i + 2 < n && script[i + 2] == u'!')) {
            const int end = script.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 1;
            current += u' ';
        } else if (c == u';') {
            // Empty pieces, such as ";;" or a trailing ";", are dropped by flush() after trimming.
            flush();
        } else {
            current += c;
        }
    }
    flush();
    return out;
}

} // namespace drav::db
