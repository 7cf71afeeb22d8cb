/*
 * Gives the numbers by which the host's code refers to its strings, dialogs, controls and
 * commands; they must agree with the ids compiled into the resources.
 */
#pragma once
// Resource ids of the host program.

// String table.
#define IDS_HOST_NAME 1
#define IDS_LOGO_CLASS 2
#define IDS_WEB_PAGE 3
#define IDS_MAX_PRODUCT_VERSION 4
#define IDS_RESOURCE_LIBRARY 5

// Icons (116, the game window's, is in QvGame.h).
#define IDI_QVSYSTEM 112

// Dialogs, menu and accelerators.
#define IDD_EMPTY 106
#define IDD_MAIN 107
#define IDA_MAIN 118
#define IDM_MAIN 120
#define IDD_INFO 121
#define IDD_OPTION 122
#define IDD_ABOUT 123

// Controls.
#define IDC_LINK 1000
#define IDC_GAME_LIST 1001
#define IDC_PRODUCT_NAME 1013
#define IDC_FILE_VERSION 1014
#define IDC_COPYRIGHT 1015
#define IDC_COMMENTS 1016
#define IDC_PICTURE 1017
#define IDC_KEY_HELP 1018
#define IDC_REPORT 1020
#define IDC_INFO 1021
#define IDC_EMPTY_INFO 1022
#define IDC_OPTION 1023
#define IDC_CHECK_EXIT 1025
// First and last of a run of eight consecutive ids, 1026 to 1033; keep the run unbroken.
#define IDC_ICON_FIRST 1026
#define IDC_ICON_LAST 1033
#define IDC_SYNC_RENDER 1034
#define IDC_ASYNC_RENDER 1035
#define IDC_SHOW_INFO 1036
#define IDC_SKIP_EDIT 1037
#define IDC_USE_QPC 1038
#define IDC_SKIP_SPIN 1039
#define IDC_SKIP_AFTER 1040
#define IDC_SKIP_BEFORE 1041
#define IDC_BANNER 1042
#define IDC_EXEC_BG 1043
#define IDC_STOP_SS 1044
// Shares the value 3 with IDS_WEB_PAGE without conflict, since string ids and control ids are
// looked up separately.
#define IDC_MANUAL 3

// Menu commands and their accelerators.
#define IDM_RUN 40005
#define IDM_INFO 40006
#define IDM_EXIT 40007
#define IDM_OPTION 40012
#define IDM_ABOUT 40015
#define IDM_MANUAL 40016
// Accelerators have ids of their own, so a command handler must accept both IDM_INFO and IDK_INFO
// for one action.
#define IDK_INFO 40008
#define IDK_EXIT 40009
#define IDK_RUN 40010
#define IDK_OPTION 40011
#define IDK_MANUAL 40017
