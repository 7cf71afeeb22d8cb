#pragma once
// The start-up dialog's template and controls.
#define IDD_BOOT 105
#define IDC_BOOT_START 1
#define IDC_BOOT_QUIT 2
#define IDC_BOOT_WINDOW 1001
#define IDC_BOOT_FULLSCREEN 1002
#define IDC_BOOT_KEYCONFIG 1003
#define IDC_BOOT_TEX_AUTO 1004
#define IDC_BOOT_TEX_32 1005
#define IDC_BOOT_TEX_16 1006
