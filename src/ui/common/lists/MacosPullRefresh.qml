// The refresh frame with the look of every platform but Windows.
EasyPullRefresh { windowsVariant: false }
