// The refresh frame with the Windows look, whatever the platform.
EasyPullRefresh { windowsVariant: true }
