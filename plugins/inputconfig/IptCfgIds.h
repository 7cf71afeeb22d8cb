#pragma once
// Resource and control ids of the plug-in, shared by the resource script and the code.
#define IDS_MAPPING_NAME 1
#define IDD_IPTCFG_MAIN 101
#define IDI_IPTCFG 102
#define IDD_IPTCFG_PAGE 103
#define IDC_IPTCFG_TAB 1000
#define IDC_IPTCFG_OK 1006
#define IDC_IPTCFG_CANCEL 1007
#define IDC_IPTCFG_TITLE 1035
