# Read by ctest. The longest test starts first, so that it does not run on alone at the end.
set_tests_properties(WholeGame.EndsWithAFullHandbookAndTheServersGold PROPERTIES COST 1000)
