// The factory of the transaction kinds, one class per kind code.

#include "ledger/transactions/acct_bala_adjust.h"
#include "ledger/transactions/asset_trans.h"
#include "ledger/transactions/cash_withdraw.h"
#include "ledger/transactions/debt.h"
#include "ledger/transactions/inc_exp.h"
#include "ledger/transactions/insure.h"
#include "ledger/transactions/reconcile.h"
#include "ledger/transactions/split.h"
#include "ledger/transactions/std_transaction.h"
#include "ledger/transactions/stock_in_out.h"
#include "ledger/transactions/stock_trans.h"
#include "ledger/transactions/xfer.h"

namespace quillo {
namespace {

// Builds one transaction kind for the given table kind.
template <class Kind>
std::unique_ptr<TStdTransaction> Make(int table_kind) {
  return std::make_unique<Kind>(table_kind);
}

using Maker = std::unique_ptr<TStdTransaction> (*)(int);

// The position in this array is the kind code that CreateByType indexes directly, so entries must
// stay in code order. Income and expense (1 and 2) share TIncExp. A new kind goes in at the
// position of its code.
constexpr Maker kMakers[] = {
    Make<TAcctBalaAdjust>,        // 0
    Make<TIncExp>,                // 1 income
    Make<TIncExp>,                // 2 expense
    Make<TSplit>,                 // 3
    Make<TCashXfer>,              // 4
    Make<TCurrExchange>,          // 5
    Make<TCurrChgXfer>,           // 6
    Make<TReconcile>,             // 7
    Make<TFixedLZDeposit>,        // 8
    Make<TCashwithdraw>,          // 9
    Make<TFixedDepositMature>,    // 10
    Make<TStockIn>,               // 11
    Make<TStockOut>,              // 12
    Make<TStockBuy>,              // 13
    Make<TStockSell>,             // 14
    Make<TStockDivid>,            // 15
    Make<TStockQuota>,            // 16
    Make<TStockBuyNew>,           // 17
    Make<TStockInterest>,         // 18
    Make<TStockBondMature>,       // 19
    Make<TNMarketBondIn>,         // 20
    Make<TNMarketBondOut>,        // 21
    Make<TNMarketBondBuy>,        // 22
    Make<TNMarketBondSell>,       // 23
    Make<TNMarketBondMature>,     // 24
    Make<TNMarketBondCashAhead>,  // 25
    Make<TNMarketBondInterest>,   // 26
    Make<TFundIn>,                // 27
    Make<TFundOut>,               // 28
    Make<TFundBuy>,               // 29
    Make<TFundSell>,              // 30
    Make<TFundInterest>,          // 31
    Make<TFundReInvest>,          // 32
    Make<TDebtLend>,              // 33
    Make<TDebtBorrow>,            // 34
    Make<TDebtPay>,               // 35
    Make<TDebtwithdrawal>,        // 36
    Make<TDebtStagePay>,          // 37
    Make<TDebtStageWithdrawal>,   // 38
    Make<TPracAssetBuy>,          // 39
    Make<TPracAssetSell>,         // 40
    Make<TPracInOut>,             // 41
    Make<TAssetInvest>,           // 42
    Make<TAssetEncash>,           // 43
    Make<TAssetIncrement>,        // 44
    Make<TAssetDevaluate>,        // 45
    Make<TInsurePayFee>,          // 46
    Make<TInsureOver>,            // 47
    Make<TInsureGetFee>,          // 48
    Make<TInsureBalaIn>,          // 49
    Make<TInsureBalaOut>,         // 50
    Make<TDebtAdjust>,            // 51
    Make<TInvestFee>,             // 52
    Make<TGoldIn>,                // 53
    Make<TGoldOut>,               // 54
    Make<TGoldBuy>,               // 55
    Make<TGoldSell>,              // 56
    Make<TPracInc>,               // 57
    Make<TMoneywithdraw>,         // 58
    Make<TMoneyMature>,           // 59
};

}  // namespace

// Codes below 0 or beyond the last entry give null. With 60 entries, 51 gives a TDebtAdjust and 60
// gives null.
std::unique_ptr<TStdTransaction> TStdTransaction::CreateByType(int trans_type, int table_kind) {
  // The count comes from the array size, so an appended maker widens the accepted range.
  constexpr int kCount = static_cast<int>(sizeof kMakers / sizeof kMakers[0]);
  if (trans_type < 0 || trans_type >= kCount) return nullptr;
  return kMakers[trans_type](table_kind);
}

}  // namespace quillo
