/*
 * Manages a user's payout accounts and the withdrawals made to them. An account is added first,
 * then withdraw() takes the amount from one of two income balances and writes a withdrawal with
 * status 1, under review. That step runs through MoneyOnce::run(), and the row keeps its own copy
 * of the bank and card. The rule text, the formula sent to the client and feeFor() describe the
 * same fee, so they have to be changed together.
 */
#include "api/api_support.h"
#include "api/money_once.h"

#include <QRegularExpression>

namespace {
// withdraw() enforces this limit and withdrawRule() puts it into the text for the user, so both
// follow a change made here.
constexpr qint64 minimumWithdrawal = 100;
// The fee the withdrawal form shows and the server keeps: 5 %, rounded up.
const QString feeFormula = QStringLiteral("$amount*0.05");

// Adding 99 before the whole-number division rounds up: 100 gives 599 / 100 = 5, while 101 gives
// 604 / 100 = 6, where the exact fee would be 5.05.
qint64 feeFor(qint64 amount)
{
    return (amount * 5 + 99) / 100;
}

ApiAnswer listBankcards(ApiRequest &request)
{
    const qint64 me = request.me();
    const int pageNo = request.page();
    const int limit = request.limit(10);
    // The default account comes first, then the oldest. The id as second key keeps the order
    // fixed, so an account does not move between pages.
    return ApiAnswer::ok(ApiSupport::page(
        request.db.objects(QStringLiteral("SELECT json_object('id', id, 'type', type, 'bank', bank, 'card', card, "
                                          "'card_type', card_type, 'name', name, 'is_default', is_default) FROM bankcards "
                                          "WHERE user_id = ?1 ORDER BY is_default DESC, id LIMIT ?2 OFFSET ?3"),
                           {me, limit, (pageNo - 1) * limit}),
        QStringLiteral("id")));
}

ApiAnswer addBankcard(ApiRequest &request)
{
    const qint64 me = request.me();
    const qint64 type = request.integer(QStringLiteral("type"));
    // Spaces inside the number are removed as well, so a card typed in groups of four passes the
    // digit test and is recognised as a duplicate of the same card typed without them.
    const QString card = request.requiredText(QStringLiteral("card"), 64).trimmed().remove(QLatin1Char(' '));
    const QString name = ApiSupport::cleanText(request.requiredText(QStringLiteral("name"), 30));
    static const QRegularExpression cardDigits(QStringLiteral("^[0-9]{12,19}$"));
    static const QRegularExpression tronAddress(QStringLiteral("^T[1-9A-HJ-NP-Za-km-z]{33}$"));
    // A type other than 0 or 1 passes both format tests and is refused by the third, so nothing
    // below needs to handle it.
    if (type == 0 && !cardDigits.match(card).hasMatch())
        throw ApiRefusal{QStringLiteral("银行卡号应为 12-19 位数字")};
    if (type == 1 && !tronAddress.match(card).hasMatch())
        throw ApiRefusal{QStringLiteral("USDT 地址格式不正确（TRC20）")};
    if (type != 0 && type != 1)
        throw ApiRefusal{QStringLiteral("参数错误：type 只能是 0 或 1")};
    if (request.db.count(QStringLiteral("SELECT COUNT(*) FROM bankcards WHERE user_id = ?1"), {me}) >= 10)
        throw ApiRefusal{QStringLiteral("最多绑定 10 个收款账户")};
    // The duplicate test covers this user's own accounts only; two users may enter the same card.
    if (request.db.count(QStringLiteral("SELECT COUNT(*) FROM bankcards WHERE user_id = ?1 AND card = ?2"), {me, card}) > 0)
        throw ApiRefusal{QStringLiteral("该账户已添加")};
    // NOT EXISTS yields 1 when the user has no account yet and 0 otherwise, so the first one added
    // becomes the default.
    request.db.sql().exec(
        QStringLiteral("INSERT INTO bankcards (user_id, type, bank, card, card_type, name, is_default, created_at) "
                       "VALUES (?1, ?2, ?3, ?4, ?5, ?6, NOT EXISTS (SELECT 1 FROM bankcards WHERE user_id = ?1), ?7)"),
        {me, type, type == 0 ? QStringLiteral("银行卡") : QStringLiteral("USDT"), card,
         type == 0 ? QStringLiteral("储蓄卡") : QStringLiteral("TRC20"), name, ApiSupport::nowText()});
    return ApiAnswer::ok(QJsonObject{{QStringLiteral("id"), request.db.sql().lastInsertId()}}, QStringLiteral("添加成功"));
}

ApiAnswer deleteBankcard(ApiRequest &request)
{
    const qint64 me = request.me();
    const qint64 id = request.id(QStringLiteral("id"));
    // The user's id is part of the condition, so the id of someone else's account deletes nothing
    // and gets the same answer as one that does not exist.
    request.db.sql().exec(QStringLiteral("DELETE FROM bankcards WHERE id = ?1 AND user_id = ?2"), {id, me});
    if (request.db.sql().changes() != 1)
        throw ApiRefusal{QStringLiteral("收款账户不存在")};
    return ApiAnswer::ok(QJsonObject{}, QStringLiteral("删除成功"));
}

// The balance a withdrawal draws on: 4 the club income, 6 the royalties.
QString balanceColumn(qint64 from)
{
    // withdraw() puts the returned name into its SQL text, as a column name cannot be bound like a
    // value. Only these two fixed names may leave this function, never text from the request.
    if (from == 4)
        return QStringLiteral("income_money");
    if (from == 6)
        return QStringLiteral("income_royalties");
    throw ApiRefusal{QStringLiteral("参数错误：withdraw_from 无效")};
}

ApiAnswer withdraw(ApiRequest &request)
{
    const qint64 me = request.me();
    const qint64 cardId = request.id(QStringLiteral("card_id"));
    const qint64 amount = request.integer(QStringLiteral("amount"));
    const QString column = balanceColumn(request.integer(QStringLiteral("withdraw_from")));
    if (amount < minimumWithdrawal)
        throw ApiRefusal{QStringLiteral("提现金额不能少于 %1").arg(minimumWithdrawal)};
    // The column settles the source again: anything but 4 and 6 has been refused, so what is not
    // income_money is 6.
    const qint64 from = column == QLatin1String("income_money") ? 4 : 6;
    // The balance is read anew at each call: once for the answer of the withdrawal and again when
    // the last function passed to run() refreshes an answer.
    const auto balance = [&] {
        return request.db.count(QStringLiteral("SELECT %1 FROM users WHERE id = ?1").arg(column), {me});
    };
    // Card, amount and source together identify the withdrawal, so a different amount is a
    // different request.
    const QJsonObject params{{QStringLiteral("card_id"), cardId}, {QStringLiteral("amount"), amount}, {QStringLiteral("withdraw_from"), from}};
    return MoneyOnce::run(
        request, params,
        [&] {
            SqliteDb &sql = request.db.sql();
            // Looked up here, so that a retry answers what was done even if the card went since.
            const SqliteDb::Row card =
                sql.query(QStringLiteral("SELECT bank, card FROM bankcards WHERE id = ?1 AND user_id = ?2"), {cardId, me}).value(0);
            if (card.isEmpty())
                throw ApiRefusal{QStringLiteral("收款账户不存在")};
            // The test and the deduction are one statement, so two withdrawals at once cannot both
            // pass on the same money. With 150 in the balance and 200 asked for, no row matches,
            // changes() is 0 and the request is refused. changes() has to be read before the next
            // write.
            ApiSupport::mustWrite(sql, QStringLiteral("UPDATE users SET %1 = %1 - ?1 WHERE id = ?2 AND %1 >= ?1").arg(column),
                                  {amount, me});
            if (sql.changes() != 1)
                throw ApiRefusal{QStringLiteral("可提现余额不足")};
            const QString now = ApiSupport::nowText();
            // Bank and card are copied into the row, so the record stays readable after the
            // account is deleted. The full amount is drawn and stored; the fee is worked out for
            // the answer only.
            ApiSupport::mustWrite(sql,
                                  QStringLiteral("INSERT INTO withdrawals (user_id, card_id, bank, card, amount, withdraw_from, "
                                                 "status, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, 1, ?7, ?7)"),
                                  {me, cardId, card.value(0), card.value(1), amount, from, now});
            // The balance drawn on, as it is after this withdrawal.
            return ApiAnswer::ok(QJsonObject{{QStringLiteral("fee"), feeFor(amount)}, {column, balance()}},
                                 QStringLiteral("提现申请已提交，扣除手续费 %1 后预计 1-3 个工作日到账").arg(feeFor(amount)));
        },
        [&](QJsonObject &data) { data.insert(column, balance()); });
}

ApiAnswer listWithdraw(ApiRequest &request)
{
    const qint64 me = request.me();
    const int pageNo = request.page();
    const int limit = request.limit(10);
    // Status 1 is under review and 2 paid; any other value is shown as refused, so a new status
    // needs its own case here. The bank comes from the withdrawal's own row, not from the account.
    return ApiAnswer::ok(request.db.objects(
        QStringLiteral("SELECT json_object('id', id, 'amount', amount, 'bank', bank, 'created_at', created_at, "
                       "'updated_at', updated_at, 'status', status, "
                       "'status_str', CASE status WHEN 1 THEN '审核中' WHEN 2 THEN '已到账' ELSE '已拒绝' END) "
                       "FROM withdrawals WHERE user_id = ?1 ORDER BY id DESC LIMIT ?2 OFFSET ?3"),
        {me, limit, (pageNo - 1) * limit}));
}

ApiAnswer withdrawRule(ApiRequest &request)
{
    const qint64 me = request.me();
    const QString from = request.optionalText(QStringLiteral("from_log"), 2, QStringLiteral("0"));
    if (from != QLatin1String("0") && from != QLatin1String("1"))
        throw ApiRefusal{QStringLiteral("参数错误：from_log 只能是 0 或 1")};
    // Only %1 is filled in: the percent sign after the 5 is followed by a space and not a digit,
    // so arg() leaves it alone.
    const QString rule = QStringLiteral("1. 单笔提现不少于 %1。\n2. 每笔收取 5% 手续费。\n3. 1-3 个工作日内到账。").arg(minimumWithdrawal);
    QJsonObject data = request.db.object(
        QStringLiteral("SELECT json_object('income_money', income_money, 'income_royalties', income_royalties) "
                       "FROM users WHERE id = ?1"),
        {me});
    // The same rule and formula are sent under both names, so club income and royalties follow the
    // same terms.
    data.insert(QStringLiteral("rule_coins_text"), rule);
    data.insert(QStringLiteral("role_gaofei"), rule);
    data.insert(QStringLiteral("calc_formula"), feeFormula);
    data.insert(QStringLiteral("calc_formula_royalties"), feeFormula);
    return ApiAnswer::ok(data);
}
} // namespace

void registerPayoutsApi(ApiRegistry &registry)
{
    // Every call here works on the caller's own account, and all are registered with true; the
    // three that only list or explain use addRead().
    registry.addRead(QStringLiteral("/api/user/list_bankcard"), {listBankcards, true});
    registry.add(QStringLiteral("/api/user/add_bankcard"), {addBankcard, true});
    registry.add(QStringLiteral("/api/user/del_bankcard"), {deleteBankcard, true});
    registry.add(QStringLiteral("/api/order/withdraw"), {withdraw, true});
    registry.addRead(QStringLiteral("/api/order/listWithdraw"), {listWithdraw, true});
    registry.addRead(QStringLiteral("/api/withdraw/index"), {withdrawRule, true});
}
