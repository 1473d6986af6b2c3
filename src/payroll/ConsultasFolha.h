#pragma once
// What the payroll file and the financial record read: the certificate days,
// the production totals per worker and payroll event, the manual payroll
// entries, and the lines of the payroll file built from them.
//
// Quantities and values are summed by the server in exact decimals (the
// columns are binary floats: 12.3 × 0.35 must give 4.305, not 4.30499...),
// the price taken at the four decimals it is typed with.
//
// Without a screen (a batch run, say):
//
//   ConsultasExportacao consultas(conexao);
//   const FiltroExportacao filtro{.empresa = 1, .turma = 3, .inicio = ..., .fim = ..., .pagamento = ...,
//                                 .exportar = Exportar::ProdutividadeELancamentos};
//   try { const QString caminho = exportaFolha(consultas, filtro, pasta); }
//   catch (const ErroExportacao &e) { ... e.mensagem() ... }   // refused line or unwritable file

#include "payroll/ArquivoFolha.h"
#include "platform/dataset/Dataset.h"

#include <QDate>

#include <vector>

namespace drav::folha {

// What "Exportar" asks for, in the order of its choices.
enum class Exportar { Produtividade = 0, Lancamentos = 1, ProdutividadeELancamentos = 2 };

struct FiltroExportacao {
    qint64 empresa = 0;
    qint64 turma = 0;
    QDate inicio;
    QDate fim;
    QDate pagamento;
    Exportar exportar = Exportar::Produtividade;

    bool incluiProducao() const { return exportar != Exportar::Lancamentos; }
    bool incluiLancamentos() const { return exportar != Exportar::Produtividade; }
};

// The teams of a company, in the order the server returns them.
std::vector<qint64> turmasDaEmpresa(db::Connection &conexao, qint64 empresa);

// The three read-only queries of the payroll file. Certificates are always
// read; production and entries only when the choice includes them (the
// other dataset is left closed). They read the database at one moment.
class ConsultasExportacao {
public:
    explicit ConsultasExportacao(db::Connection &conexao);

    void abre(const FiltroExportacao &filtro);
    // The lines of the file from the open datasets: certificates, production
    // and entries, in that order.
    std::vector<LinhaFolha> linhas();

    ds::Dataset ZRQyAtestado;
    ds::Dataset ZROExporta;
    ds::Dataset ZROLancamento;
};

// Runs the queries, checks every line and writes
// `pasta` + nomeArquivoFolha(...). Returns the path written; throws
// ErroExportacao (no file touched) when a line does not fit or the file
// cannot be written.
QString exportaFolha(ConsultasExportacao &consultas, const FiltroExportacao &filtro, const QString &pasta);

// Rows of the queries turned into lines. Consecutive rows of the same worker
// and event make one line.
std::vector<LinhaFolha> linhasAtestado(ds::Dataset &atestados);
std::vector<LinhaFolha> linhasProducao(ds::Dataset &producao);
std::vector<LinhaFolha> linhasLancamento(ds::Dataset &lancamentos);

// The two queries of a worker's financial record, for the worker's own
// company, read at one moment.
class ConsultasFicha {
public:
    explicit ConsultasFicha(db::Connection &conexao);

    void abre(qint64 empresa, qint64 colaborador, const QDate &inicio, const QDate &fim);
    void fecha();

    ds::Dataset ZROExporta;
    ds::Dataset ZROLancamento;
};

} // namespace drav::folha
