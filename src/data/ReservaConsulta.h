#pragma once
// A shared query of the data module held for the length of one operation. Operations let
// timers and clicks run in the middle (event pumping), so an operation started from one of
// them may want the same shared query an outer operation is walking: it then gets a query
// of its own on the same connection and transaction, and the outer one's rows and cursor
// stay untouched.

#include "data/UDMLegadoD7.h"

#include <memory>

class ReservaConsulta {
public:
    explicit ReservaConsulta(TFDQueryLegado &compartilhada)
    {
        if (!compartilhada.EmUso) {
            compartilhada.EmUso = true;
            consulta_ = &compartilhada;
        } else {
            propria_ = std::make_unique<TFDQueryLegado>(compartilhada.Connection(), compartilhada.TransacaoExplicita());
            consulta_ = propria_.get();
        }
    }
    ~ReservaConsulta()
    {
        if (!propria_)
            consulta_->EmUso = false;
    }
    ReservaConsulta(const ReservaConsulta &) = delete;
    ReservaConsulta &operator=(const ReservaConsulta &) = delete;

    TFDQueryLegado &operator*() const { return *consulta_; }
    TFDQueryLegado *operator->() const { return consulta_; }
    // Whether the shared query was busy and this operation got its own.
    bool Propria() const { return static_cast<bool>(propria_); }

private:
    TFDQueryLegado *consulta_ = nullptr;
    std::unique_ptr<TFDQueryLegado> propria_;
};
