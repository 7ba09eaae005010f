#pragma once

#include "core/utils/cubit.h"
#include "core/utils/holders.h"
#include "domain/models/exam/sheet_model.h"

struct SheetStates : StateBase
{
};
struct SheetInitial : SheetStates
{
};

// The result sheet's holder, for the whole application: the sheet data, empty at construction.
class SheetCubit : public Cubit<SheetStates>
{
    Q_OBJECT
public:
    explicit SheetCubit(QObject* parent = nullptr) : Cubit(std::make_shared<SheetInitial>(), parent) { }

    static SheetCubit& get(const QObject* context) { return holders::of<SheetCubit>(context); }

    SheetData sheet;
};
