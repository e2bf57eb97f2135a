// The "Select Options" dialog: a set's elements as a check list.
#pragma once
