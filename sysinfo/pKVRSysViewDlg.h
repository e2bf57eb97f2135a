// The "View Infos..." dialog: an information component's rows in a list view.
#pragma once
