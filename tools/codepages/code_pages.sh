# Sourced: the Windows ANSI code pages that have tables (65001 converts by rule, without one).
orv_code_pages=(874 932 936 949 950 1250 1251 1252 1253 1254 1255 1256 1257 1258)
