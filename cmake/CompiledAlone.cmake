# Source files (paths from the repository root) compiled one by one even when PXR9_UNITY batches
# their neighbours, for a clash the name scan of pxr9_batch_sources does not see.
set(PXR9_COMPILED_ALONE
  # Its own kCode clashes with the one of KLineChartFixture.h that later files of a batch include.
  charts/kline/tests/TradeLineListTest.cpp
  # Its using-declaration of the simulator's MakeOrder hides the trading rig's MakeOrder from the
  # files after it.
  trading/tests/GatewayStoreTest.cpp
  # Its own kSecondsPerDay (a double) clashes with the one of TradingDay.h that its neighbours
  # include.
  sim/lib/PricePath.cpp
  # The bind dialogs' rig header has a PumpUntil of its own beside the login tests' one.
  login/windows/tests/BindDialogPicturesTest.cpp
  login/windows/tests/BindDialogsTest.cpp
  # Its `testing::` names the login tests' namespace, which a neighbour's namespace
  # pxr9::login::windows::testing would hide.
  login/windows/tests/NetTipTest.cpp
  # Its tests derive from a fixture of its anonymous namespace, which gcc warns about in any file
  # but the one compiled (-Wsubobject-linkage).
  platform/gui/tests/KeyboardTest.cpp
)
