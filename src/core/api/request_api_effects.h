#pragma once

#include "api/api_operation.h"

#include <QJsonObject>

// How the few operations with a typed "data" read it, and what the operations with a store
// effect do to the store.
namespace ApiEffects {
// Reads an object "data" as the record R; any other "data" fails the operation.
template<class R>
ApiCall::Converter readsRecord()
{
    return [](ResponseModel &wrapper) {
        if (!wrapper.data.isObject())
            return false;
        const auto record = R::fromJson(wrapper.data.toObject());
        if (!record)
            return false;
        wrapper.record = QVariant::fromValue(*record);
        return true;
    };
}

// The configuration goes to the store and the picture and upload settings to AppGlobal,
// whatever the status; the upload settings only while the login the request carried is still
// the one in use.
void storeConfig(const ResponseModel &wrapper);
void storeUser(const ResponseModel &wrapper);
void storeNotice(const ResponseModel &wrapper);
// After a successful purchase the store's balance becomes the one the server answered with
// ("money"); an answer without it has the user fetched again. The client never works a
// balance out itself: an unlock of something owned charges nothing, and what the store held
// may be old.
void storeAnsweredBalance(const ResponseModel &wrapper);
} // namespace ApiEffects
