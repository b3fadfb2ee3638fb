#pragma once

// Registers the bar chart page's scene and the chart screens' interface files (header, strip
// cell, pie measure cell, legend cell); once is enough, more is harmless.
void registerChartsInterfaceFiles();

// Registers the bar and line chart page for "Chart" tabs, the pie chart page for "PieChart" tabs
// and the interface files; the app calls
// it at start-up.
void registerChartsPages();

// Makes the cards' mini column and pie charts with the charts' own views.
void registerMiniCharts();
