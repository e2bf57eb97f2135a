// The "Browse Network..." dialog: the network enumerator's resources as a tree.
#pragma once
