#pragma once
// Storing what the collector terminal collected: the lines of its data file
// become productions and medical certificates of the main database and time
// punches and day remarks of the time-attendance database. No screen: the
// collector dialog calls it, tests call it directly, a batch run may call it
// for a file kept in Backup.
//
// Stages: read the lines into records, look the iButtons up once, classify
// the records (an iButton read followed by a quantity is a production or a
// certificate, one followed by another read or an order is a punch), then
// write everything new of the main database in one transaction and, only
// after it committed, the remarks and punches.

#include "platform/db/Connection.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace drav::coleta {

// The positions of "Tipo de Coleta".
enum class TipoColeta {
    ProdutividadePontoAtestado = 0,
    ProdutividadeAtestado = 1,
    Ponto = 2,
};

// Both ends included.
struct Periodo {
    QDate inicial;
    QDate final;
    bool contem(const QDate &data) const { return inicial <= data && data <= final; }
};

// One line of the data file that holds a record of a known type.
struct TRecTexto {
    int linha = 0; // from 1
    QDate data;
    QString hora; // "hh:mm:ss"
    QChar tipo;
    QString valor;
};

struct TRecProducao {
    // The terminal tells a certificate by its order (0, with a "ddmm"
    // quantity); the import files say what each line is.
    enum class Natureza { PelaOrdem, Producao, Atestado };
    Natureza natureza = Natureza::PelaOrdem;
    QDate dataatestado; // read from the file (Natureza::Atestado)
    int linha = 0;
    int idempresa = 0;
    int idempresacolaborador = 0;
    int idordem = 0;
    int idcolaborador = 0;
    QString nome;
    QString memoria;
    double qtdunit = 0;
    QDate data;
    QString hora;
    QChar status = u'A';
};

struct TRecPonto {
    int linha = 0;
    QString matricula;
    QDate data;
    QString hora;
    int empresa = 0;
    QString nome;
};

// A line that cannot be read as its type says (a date, an order or a
// quantity that is no number). Nothing is stored then.
class ErroColeta : public std::runtime_error {
public:
    explicit ErroColeta(QString mensagem)
        : std::runtime_error(mensagem.toStdString()), mensagem_(std::move(mensagem)) {}
    const QString &mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};

// The lines read: records of the types F, 3 and 4 in file order, and the
// numbers of the lines skipped (empty or of another type).
struct Leitura {
    std::vector<TRecTexto> registros;
    std::vector<int> ignoradas;
};
// Throws ErroColeta for a line of a known type whose date, order or
// quantity cannot be read.
Leitura separaLinhas(const QStringList &linhas);
// The lines of the collected file; CR LF and LF both end a line. Throws
// ErroColeta when the file cannot be read.
QStringList linhasDoArquivo(const QString &caminho);

// A certificate's date from its "ddmm" quantity: the year that puts it
// nearest the day it was keyed in. Invalid when day and month are no date.
QDate dataAtestado(double qtdunit, const QDate &dataLancamento);

// Rows of the two result grids, as shown.
struct LinhaProducao {
    QString ordem, matricula, colaborador, quantidade, data, hora;
};
struct LinhaPonto {
    QString data, hora, matricula, colaborador;
};

struct Resumo {
    int producoesGravadas = 0;
    int atestadosGravados = 0;
    int jaGravados = 0;         // found stored already (or twice in the file)
    int naoCadastrados = 0;     // iButton of no active worker: shown, not stored
    int atestadosInvalidos = 0; // day and month of no date: shown, not stored
    int observacoesGravadas = 0;
    int pontosGravados = 0;
    int pontosJaGravados =
        0; // same registration, day, time and company stored already (or twice in the file)
    std::vector<int> linhasIgnoradas;
    bool principalGravado = false; // the main database's part was committed
    QString erro;                  // empty: every part was written
};

struct ResultadoColeta {
    std::vector<LinhaProducao> producao;
    std::vector<LinhaPonto> pontos;
    Resumo resumo;
};

// What every storing of field data needs.
struct OpcoesGravacao {
    int empresa = 0; // EmpresaAtual
    int safra = 0;   // SafraAtual
    // The time-attendance database the punches and remarks go to.
    db::ConnectParams ponto;
    // Called once per record classified and once per row written.
    std::function<void(int feitos, int total)> progresso;
    int linhasPorComando = 1000;
    // The result grid's rows (ResultadoColeta::producao); the import lists
    // its lines its own way.
    bool linhasDaGrade = true;
    // Each storing takes its company's turn (data/VezDeGravar.h) so that two
    // at once never store a line twice. Off only where the cost of the turn
    // itself is measured.
    bool serializa = true;
};

struct OpcoesColeta : OpcoesGravacao {
    TipoColeta tipo = TipoColeta::ProdutividadePontoAtestado;
    std::optional<Periodo> periodo;
};

// The stages the collector and the file import share.

struct ColaboradorAtivo {
    int id = 0;
    int empresa = 0;
    QString nome;
};
using ColaboradoresAtivos = QHash<QString, ColaboradorAtivo>;
// Active workers of any company by iButton, one query; the first row of a
// code wins.
ColaboradoresAtivos colaboradoresPorMemoria(db::Connection &conn, const QSet<QString> &memorias);

// A remark of the time-attendance database: iButton and day.
using Observacoes = std::vector<std::pair<QString, QDate>>;
// Writes the new productions and certificates among `entradas` (checked
// against what is stored in their date range, quantities at two decimals)
// inside the caller's open transaction, counting in `resultado`. Takes the
// company's turn first, so the caller's transaction must have written
// nothing before. Returns
// the remarks of the certificates stored, for after the commit: the remark
// goes with the iButton of the current company's worker of that id.
Observacoes gravaEntradas(db::Connection &principal, const std::vector<TRecProducao> &entradas,
                          const OpcoesGravacao &opcoes, ResultadoColeta &resultado);
// Remarks and punches in one transaction of the time-attendance database. A
// punch stored already (same registration, day, time and company), or twice
// among `pontos`, is not written again.
void gravaBancoPonto(const OpcoesGravacao &opcoes, const Observacoes &observacoes,
                     const std::vector<const TRecPonto *> &pontos, ResultadoColeta &resultado);
// The text a failure is shown with.
QString mensagemDe(const std::exception &e);

// Stores the collected lines. Never throws for bad lines or database
// errors: the main database's part is written whole or not at all
// (resumo.principalGravado), and resumo.erro says what failed.
ResultadoColeta gravaColeta(db::Connection &principal, const QStringList &linhas, const OpcoesColeta &opcoes);

// The message the user reads at the end of a collection that succeeded.
QString mensagemSucesso(const Resumo &resumo);

// Copies the collected file into the folder Backup of the program folder as
// "COLETA yyyymmdd hhmm"; an existing copy of that name is kept. False when
// nothing was copied.
bool copiaParaBackup(const QString &arquivo, const QString &pastaPrograma, const QDateTime &quando);

// The driver's status when it could not write the data file here.
inline constexpr qint32 kFalhaLocal = 3;
// What the user reads when the driver did not do its work; empty for
// success and for statuses to be ignored.
QString mensagemStatus(qint32 status);

// The time-attendance database of the collector, from the [DRAVOLTA] keys.
db::ConnectParams conexaoPonto(const QString &host, const QString &usuario, const QString &senha,
                               const QString &porta);

} // namespace drav::coleta
