#pragma once
// A search described once and run wherever it is needed: by Localizar, by a
// look-up box, by a filter. Either search dialog:
//
//   const DescricaoPesquisa Variedades =
//       pesquisa2("Pesquisa de Variedades", {{"Descrição", "descricao", "tbvariedade", "N"},
//                                            {"Código", "idvariedade", "tbvariedade", "N"}});
//   if (auto linha = Variedades.escolhe(this))
//       reabreNaEmpresa(dmDados->TbVariedade, {{"Pidvariedade", linha->value("idvariedade")}});

#include "forms/ConsultaPesquisa.h"

#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class QWidget;
class TFPesquisaBase;

struct DescricaoPesquisa {
    QString titulo;
    // The multi-criteria dialog (TFPesquisa2) when it has criteria...
    ConfigPesquisa2 criterios;
    // ...otherwise the older dialog (TFPesquisa).
    ConfigPesquisa antiga;
    // The company whose rows are listed; the current one when unset.
    std::optional<int> empresa;

    // The table whose rows are searched.
    QString tabela() const;
    // The dialog, prepared (its first list run).
    std::unique_ptr<TFPesquisaBase> cria(QWidget *dono) const;
    // Shows the dialog; the columns of the chosen row by name, or nothing
    // when the user cancelled.
    std::optional<QVariantMap> escolhe(QWidget *dono) const;
};

DescricaoPesquisa pesquisa2(const QString &titulo, TConsulta consultas);
