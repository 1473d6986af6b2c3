#pragma once
// The multi-criteria search dialog: the criteria (TConsulta) name the
// columns shown and offered as key fields ("N") and the tables joined ("J").
// See TFPesquisa.h for how a caller uses it.

#include "forms/TFPesquisa.h"

#include <optional>

class TFPesquisa2 : public TFPesquisaBase {
    Q_OBJECT
public:
    explicit TFPesquisa2(QWidget *parent = nullptr);

    TConsulta Consultas;
    bool Distinto = false;
    bool MostraDemitidos = true;
    QString CondicaoExtra;  // ends with "and "
    // The company whose rows are listed; the current company when unset.
    std::optional<int> Empresa;

    // Builds the grid and the choices and lists every row the filters allow;
    // `enviada`: the first list's statement, when it was sent ahead.
    void Prepara(const QString &enviada = {});
    // The first list's statement, known before the dialog is built.
    static QString sqlDaPrimeiraLista(const ConfigPesquisa2 &config, int empresa);
    ConfigPesquisa2 config() const;
    QString montaSql(const QString &texto) const override;
};
