-- The time-attendance product's database the collection file import writes
-- its certificate remarks into.
CREATE TABLE IF NOT EXISTS `captobs` (
  `memoria` varchar(12) DEFAULT NULL,
  `dia` date DEFAULT NULL,
  `obs` varchar(60) DEFAULT NULL
) ENGINE=InnoDB DEFAULT CHARSET=latin1;
