#pragma once
// What every report form of the program shares: A4 in millimetres with
// 10 mm margins, the standard page header (title, "Data/Hora: ", "Página: ",
// the company line, the frame, the optional period line) across the width of
// the page, column captions, the shaded detail band, the program's number
// and date formats, and the query that feeds it on the main connection.
//
// A report form is made from its definition (Relatorio.h) for one print and
// released after its preview:
//
//     auto form = std::make_unique<TFormRelatorio>(*dmDados, Turmas); // company line written here
//     form->condicao(" and idturma = :pidturma", "pidturma", 12);     // an optional condition
//     form->QyRelatorio.setParam("pdataini", ...);                    // the report's own choices
//     if (form->abre()) { form->setPeriodo(ini, fim); preview(form->QuickRep1); }

#include "platform/dataset/Dataset.h"
#include "platform/report/Report.h"
#include "reports/DatasetSource.h"
#include "reports/Relatorio.h"

#include <QDate>

#include <deque>
#include <map>
#include <memory>
#include <vector>

class TdmDados;

namespace drav::relatorios {

// The mask of money in reports.
inline const QString kMascaraDinheiro = QStringLiteral("R$0.00");

// The program's formats for report values: numbers through FormatFloat
// (decimal comma, "." thousands), dates dd/mm/yyyy, times hh:nn:ss.
QString formataValor(const QString &mascara, const QVariant &valor);

// The company line: "<company> - SAFRA <harvest>".
QString linhaEmpresa(const QString &nomeEmpresa, int safra);
// The period line: "Período: dd/mm/yyyy a dd/mm/yyyy".
QString linhaPeriodo(const QDate &inicial, const QDate &fim);

struct CabecalhoPadrao {
    report::Element *qrTitulo = nullptr;
    report::Element *qrEmpresa = nullptr;
    report::Element *qrPeriodo = nullptr; // null when the report has no period line
};

// Builds the standard page header into `r.pageHeader` (title in capitals).
CabecalhoPadrao montaCabecalho(report::Report &r, const QString &titulo, bool comPeriodo);
// Column captions (bold, ruled below, every page) over the detail fields,
// laid out left to right from `x`; returns the detail elements in order.
std::vector<report::Element *> montaColunas(report::Report &r, const std::vector<report::Column> &colunas,
                                            double x = 0);
// A money total: the sum of `campo` under "R$0.00", right-aligned.
report::Element &totalDinheiro(report::Band &banda, const report::Box &caixa, const QString &campo);

} // namespace drav::relatorios

class TFormRelatorio {
public:
    using Definicao = drav::relatorios::Relatorio;

    // Builds the report from its definition and writes the company line from
    // the session values as they are now. An unknown column named by a total
    // throws std::invalid_argument.
    TFormRelatorio(TdmDados &dados, const Definicao &definicao);
    virtual ~TFormRelatorio();
    TFormRelatorio(const TFormRelatorio &) = delete;
    TFormRelatorio &operator=(const TFormRelatorio &) = delete;

    // An optional condition of the statement: `fragmento` goes between the
    // definition's statement and its closing clause, `valor` into its
    // parameter. Values always reach the server as parameters.
    void condicao(const QString &fragmento, const QString &parametro, const QVariant &valor);
    // The statement's closing grouping and ordering in place of the definition's.
    void ordenacao(const QString &fim);

    // Writes the statement with its conditions, fills the session parameters
    // it names (`pidempresa` with the current company, `pidsafra` with the
    // current harvest, in any letter case) and the conditions' ones, and
    // opens the query; true when it has rows.
    bool abre();
    // Writes the period line.
    void setPeriodo(const QDate &inicial, const QDate &fim);

    const QString &mensagemVazia() const { return vazio_; }
    TdmDados &dados() const { return dados_; }

    drav::ds::Dataset QyRelatorio; // the report query, on ConexaoBD
    drav::report::Report QuickRep1;
    drav::report::Element *qrTitulo = nullptr;
    drav::report::Element *qrEmpresa = nullptr;
    drav::report::Element *qrPeriodo = nullptr;
    std::vector<drav::report::Element *> colunas; // the detail values, in column order
    std::vector<drav::report::Element *> legendasAcima; // the captions over several columns

    class ConsultaLinha;

private:
    drav::report::ValueFn valorDe(const drav::relatorios::Valor &valor);
    QVariant valorNaLinha(const QString &nome, const drav::report::Row &linha) const;
    void montaGrupos(const Definicao &definicao, const std::vector<double> &posicoes);
    void montaTotais(drav::report::Band &banda, const drav::relatorios::Totais &totais,
                     const Definicao &definicao, const std::vector<double> &posicoes, double y);

    struct Condicao {
        QString fragmento, parametro;
        QVariant valor;
    };

    TdmDados &dados_;
    QString vazio_;
    QString sql_, fim_;
    std::vector<Condicao> condicoes_;
    bool fimTrocado_ = false;
    drav::report::DatasetSource fonte_;
    std::deque<std::unique_ptr<ConsultaLinha>> consultas_;
    std::map<QString, drav::report::Element *> porLegenda_; // detail values by their column's caption
};
